// The levels of the real gameplay scene, played headless by the bot from the first task to the
// level-complete screen (virtual axes and HUD buttons only), with real physics: what the level stores
// at the end (unlock, stars, cash, time). And the yard of that scene stopping an arm that is driven
// into it.
#include "MachinesTestSupport.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "game/bot/BotHooks.hpp"
#include "game/bot/BotPace.hpp"
#include "game/bot/BotSystem.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/SceneController.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/levels/PlayerController.hpp"
#include "game/machines/crane/CraneOperator.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct MachinesLevelTest : MachineFixture, ::testing::WithParamInterface<int> {
    void SetUp() override {
        MachineFixture::SetUp();
        Ads::Use(&ads);
    }
    void TearDown() override {
        Ads::Use(nullptr);
        MachineFixture::TearDown();
    }
    RecordingAdService ads;
};

TEST_P(MachinesLevelTest, TheBotFinishesTheLevelWithAllThreeStars) {
    const int level = GetParam();
    LogCapture log;
    SceneManager& scenes = SceneManager::For(world);
    ASSERT_TRUE(scenes.LoadBuildList());
    ASSERT_TRUE(scenes.LoadSceneNow(4));
    BotSystem& bot = BotSystem::For(world);
    bot.autoplay = true;
    bot.level = level;
    LevelsController* levels = GameController::instance->m_levelController.Get();
    const float limit = levels->levelTime.at(size_t(level - 1));

    int elapsed = -1;
    while (!bot.Outcome() && Time::timeSinceLevelLoad() < limit) {
        world.RunFrame(kDt);
        if (elapsed < 0 && levels->m_level.areAllTasksComplete()) elapsed = int(Time::timeSinceLevelLoad());
    }
    ASSERT_EQ(bot.Outcome(), std::optional<int>(0))
        << "stuck at task '" << (levels->getCurrentTask() ? levels->getCurrentTask()->name() : "")
        << "' after " << Time::timeSinceLevelLoad() << " s; " << bot.Player()->Status();
    EXPECT_EQ(SceneController::instance->currentLevel, level);
    // The last level has no level after it to unlock.
    EXPECT_EQ(Prefs::GetInt(PrefKeys::LevelsUnlocked), level < levels->totalLevels() ? level + 1 : 0);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::StarLevel(level)), 3);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::PlayerCash), 5000);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::levelTimeValue(level)), elapsed);
    EXPECT_GT(elapsed, 5);
    // Every task was started and finished by the bot, in order.
    size_t started = 0, finished = 0;
    for (const auto& line : log.Lines()) {
        started += line.text.rfind("autoplay: task '", 0) == 0 && line.text.ends_with("' started");
        finished += line.text.rfind("autoplay: task '", 0) == 0 && line.text.ends_with("' finished");
    }
    EXPECT_GE(started, 2u);
    EXPECT_EQ(started, finished);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// At a careful person's pace (reading each task, reacting late, moving each control no faster than a
// thumb, a little off) every level is finished, in 35-75 % of its time limit: the limits are tuned to it.
TEST_P(MachinesLevelTest, AtAHumanPaceTheLevelTakesAboutHalfItsTimeLimit) {
    const int level = GetParam();
    BotPace::Current() = BotPace::Human();
    SceneManager& scenes = SceneManager::For(world);
    ASSERT_TRUE(scenes.LoadBuildList());
    ASSERT_TRUE(scenes.LoadSceneNow(4));
    BotSystem& bot = BotSystem::For(world);
    bot.autoplay = true;
    bot.level = level;
    LevelsController* levels = GameController::instance->m_levelController.Get();
    const float limit = levels->levelTime.at(size_t(level - 1));
    float elapsed = -1.0f;
    while (!bot.Outcome() && Time::timeSinceLevelLoad() < limit) {
        world.RunFrame(kDt);
        if (elapsed < 0.0f && levels->m_level.areAllTasksComplete()) elapsed = Time::timeSinceLevelLoad();
    }
    ASSERT_EQ(bot.Outcome(), std::optional<int>(0))
        << "stuck at task '" << (levels->getCurrentTask() ? levels->getCurrentTask()->name() : "")
        << "' after " << Time::timeSinceLevelLoad() << " s; " << bot.Player()->Status();
    EXPECT_GE(elapsed, 0.35f * limit) << "the limit of " << limit << " s is too generous";
    EXPECT_LE(elapsed, 0.75f * limit) << "the limit of " << limit << " s is too tight";
    EXPECT_EQ(Prefs::GetInt(PrefKeys::StarLevel(level)), 3);
}

// 1: roof crane (travel to a parking patch, pick, drop); 2: magnet (two hooks) and welder; 3: claw twice;
// 4: lifter, fixed crane and welder; 5: the paint crane on both sides of the hull; 6: the rail mover's
// journey, then the roof crane; 7: claw, welder and paint crane; 8: the truck's drive to the plate store,
// then claw and welder, two seams; 9: roof crane, claw, welder, paint crane and the launch down the rails.
INSTANTIATE_TEST_SUITE_P(Levels, MachinesLevelTest, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST_F(MachinesLevelTest, AClawLoweredOntoTheYardStopsAtTheGroundAndBacksOutAgain) {
    LogCapture log;
    SceneManager& scenes = SceneManager::For(world);
    ASSERT_TRUE(scenes.LoadBuildList());
    ASSERT_TRUE(scenes.LoadSceneNow(4));
    BotSystem::For(world).level = 3;  // the claw arm machine first
    LevelsController* levels = GameController::instance->m_levelController.Get();
    PlayerConfig* config = nullptr;
    for (int i = 0; i < 120 && !(config && config->hasPlayerInitialized); ++i) {
        Frames(1);
        Object* task = levels->getCurrentTask();
        config = task ? task->GetComponent<PlayerConfig>() : nullptr;
    }
    ASSERT_TRUE(config && config->hasPlayerInitialized);
    Object* machine = GameController::instance->m_playerController->m_player();
    ASSERT_NE(machine, nullptr);
    auto* op = machine->GetComponent<CraneOperator>();
    ASSERT_NE(op, nullptr);
    const Crane* hoist = nullptr;
    for (const Crane& c : op->craneParts)
        if (c.virtualInputName == "CraneHoist") hoist = &c;
    ASSERT_TRUE(hoist && !hoist->armObjects.empty() && hoist->HookObject);
    const Transform& cable = hoist->armObjects.front()->transform();
    const Transform& hook = hoist->HookObject->transform();
    const float longest = hoist->maxValue.front();
    ASSERT_EQ(op->noOfCollidingObjects, 0);

    // The hook starts above the slipway: swing it a quarter turn out over open ground first.
    Input::SetVirtualAxis("CraneRotate", 1);
    Frames(150);
    Input::SetVirtualAxis("CraneRotate", 0);
    ASSERT_EQ(op->noOfCollidingObjects, 0);

    // The cable pays out until the hook's volume (0.3 high, around the hook) meets the ground at height 0.
    Input::SetVirtualAxis("CraneHoist", -1);
    for (int i = 0; i < 600 && op->noOfCollidingObjects == 0; ++i) Frames(1);
    ASSERT_EQ(op->noOfCollidingObjects, 1)
        << "the hook never met the yard; it hangs at " << hook.position().y;
    EXPECT_LE(hook.position().y, 0.15f + 1e-3f);
    EXPECT_GT(hook.position().y, 0.0f) << "went more than a step or two into the ground";
    const float touched = cable.localScale().y;
    EXPECT_LT(touched, longest - 1.0f) << "stopped by the ground, not by the cable's limit";
    Frames(60);
    EXPECT_FLOAT_EQ(cable.localScale().y, touched) << "pushed further into the ground";

    // Reversed, it winds in and leaves the ground.
    Input::SetVirtualAxis("CraneHoist", 1);
    Frames(30);
    EXPECT_LT(cable.localScale().y, touched - 1.0f);
    EXPECT_EQ(op->noOfCollidingObjects, 0);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace

namespace {

struct MachinesBotTest : MachineFixture {
    // Parses a command line through the bot's hooks; the run's world gets them when the parse succeeds.
    ParseOutcome Parse(World& run, std::vector<const char*> args) {
        args.insert(args.begin(), "slipway");
        InstallBot(hooks);
        AppOptions options;
        ParseOutcome out =
            CommandLine::Parse(int(args.size()), args.data(), options, hooks.extendCommandLine);
        if (out.proceed) hooks.onWorldReady(run, options);
        return out;
    }
    GameHooks hooks;
};

TEST_F(MachinesBotTest, TheCommandLineChoosesTheLevelAndRefusesOneOutOfRange) {
    struct Case {
        std::vector<const char*> args;
        bool proceed;
        bool autoplay;
        std::optional<int> level;
    };
    const Case cases[] = {
        {{"--autoplay", "--level", "3"}, true, true, 3},    {{"--level", "2"}, true, false, 2},
        {{"--autoplay"}, true, true, std::nullopt},         {{"--level", "0"}, false, false, std::nullopt},
        {{"--level", "three"}, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? std::string(c.args[0]) + " " + c.args[1] : std::string(c.args[0]));
        hooks = {};
        World run;
        const ParseOutcome out = Parse(run, c.args);
        EXPECT_EQ(out.proceed, c.proceed);
        if (!c.proceed) {
            EXPECT_EQ(out.exitCode, 2);
            continue;
        }
        BotSystem* bot = BotSystem::Find(run);
        ASSERT_NE(bot, nullptr);
        EXPECT_EQ(bot->autoplay, c.autoplay);
        EXPECT_EQ(bot->level, c.level);
    }
}

TEST_F(MachinesBotTest, ALevelTheGameDoesNotHaveFailsTheRunWithAClearLine) {
    LogCapture log;
    SceneManager& scenes = SceneManager::For(world);
    ASSERT_TRUE(scenes.LoadBuildList());
    ASSERT_TRUE(scenes.LoadSceneNow(4));
    BotSystem& bot = BotSystem::For(world);
    bot.autoplay = true;
    bot.level = 12;
    Frames(2);
    EXPECT_EQ(bot.Outcome(), std::optional<int>(BotSystem::kBadLevelExit));  // a bad command line: exit 2
    EXPECT_TRUE(log.Contains("--level 12: the game has 9 levels (1 to 9)"));
}

}  // namespace
