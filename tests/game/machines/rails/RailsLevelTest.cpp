// Level 6 of the real gameplay scene. Its first task: the rail mover opens the hall door, carries the
// ship section to the crane bay on its own while its rails and hall stay behind, ends the task on arrival
// and the level hands over to the roof crane through the blink panel, with nothing logged as an error.
// The whole level: played headless by the bot (virtual axes and HUD buttons only) from the rail task to
// the level-complete screen, with what the level stores at the end.
#include "DrivingTestSupport.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "game/bot/BotSystem.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/SceneController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

constexpr const char* kLevel = "GameController/LevelMode/Levels/Level6/";
constexpr const char* kRailTask = "PlayerMoveTask rail mover to the crane bay";

struct RailsLevelTest : GameplayLevelTest {
    void SetUp() override {
        GameplayLevelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadLevel(6));
    }
};

}  // namespace

TEST_F(RailsLevelTest, TheRailMoverCarriesTheShipSectionToTheCraneBayAndHandsOver) {
    LogCapture log;
    Object& machine = Find("GameController/LevelMode/Machines/RailsMove");
    Object& track = Find("GameController/LevelMode/Machines/RailsMove/Track");
    Object& ship = Find(std::string(kLevel) + kRailTask + "/ObjectsDuringTask/Ship Section");
    auto* door = Find("GameController/LevelMode/Machines/RailsMove/Track/Hall").GetComponent<Animator>();
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->Enabled());

    for (int i = 0; i < 30 && ship.parent() != &machine; ++i) Frames(1);
    ASSERT_EQ(CurrentTask(), kRailTask);
    ASSERT_EQ(ship.parent(), &machine) << "the ship section rides on the mover";
    const float setUp = Time::time();
    EXPECT_EQ(machine.transform().position(), Vec3(-30, 0, -30)) << "placed on the task's starting point";
    EXPECT_TRUE(door->Enabled()) << "the hall door opens first";
    const Vec3 trackAt = track.transform().position();

    Seconds(2.9f);
    EXPECT_EQ(machine.transform().position(), Vec3(-30, 0, -30)) << "waiting for the door";
    EXPECT_GT(
        Find("GameController/LevelMode/Machines/RailsMove/Track/Hall/Door").transform().localEulerAngles().y,
        85);

    Object& atEnd = Find(std::string(kLevel) + kRailTask + "/ObjectsAtTaskEnd");
    while (!atEnd.activeSelf() && Time::time() < setUp + 20) Frames(1);
    ASSERT_TRUE(atEnd.activeSelf()) << "the journey never ended";
    EXPECT_NEAR(Time::time() - setUp, 3.0f + 30.0f / 5.0f, 2 * kDt)
        << "3 s of door, then 30 units at 5 a second";
    EXPECT_EQ(machine.transform().position(), Vec3(-30, 0, 0));
    EXPECT_EQ(track.parent(), nullptr) << "the rails and the hall stay where they stand";
    EXPECT_EQ(track.transform().position(), trackAt);
    EXPECT_NEAR(ship.transform().position().z, 0.0f, 1e-3f);

    Seconds(1.05f);
    Object& blink = Find("Canvas/GameplayScreen/BlinkPanel");
    EXPECT_TRUE(blink.activeInHierarchy()) << "the level hands over a second after the task's end";
    for (int i = 0; i < 300 && blink.activeInHierarchy(); ++i) Frames(1);
    EXPECT_EQ(CurrentTask(), "PickTask deck section");

    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(RailsLevelTest, TheBotPlaysTheRailLevelFromItsFirstTaskToTheLevelCompleteScreen) {
    LogCapture log;
    BotSystem& bot = BotSystem::For(world);
    bot.autoplay = true;
    bot.level = 6;
    const float limit = levels->levelTime.at(5);
    int elapsed = -1;
    bool railTaskSeen = false;
    while (!bot.Outcome() && Time::timeSinceLevelLoad() < limit) {
        world.RunFrame(kDt);
        railTaskSeen = railTaskSeen || CurrentTask() == kRailTask;
        if (elapsed < 0 && levels->m_level.areAllTasksComplete()) elapsed = int(Time::timeSinceLevelLoad());
    }
    ASSERT_EQ(bot.Outcome(), std::optional<int>(0))
        << "stuck at task '" << CurrentTask() << "' after " << Time::timeSinceLevelLoad() << " s; "
        << bot.Player()->Status();
    EXPECT_TRUE(railTaskSeen);
    EXPECT_TRUE(Find("Canvas/LevelCompleteScreen").activeInHierarchy());
    EXPECT_EQ(Prefs::GetInt(PrefKeys::LevelsUnlocked), 7);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::StarLevel(6)), 3);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::PlayerCash), 5000);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::levelTimeValue(6)), elapsed);
    EXPECT_GT(elapsed, 3 + 6) << "the rail journey alone takes 9 s";
    // The targets' glow is not registered yet; until it is, its absence is the one error expected.
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error && line.text.find("no ParkingAnim") == std::string::npos)
            ADD_FAILURE() << line.text;
}
