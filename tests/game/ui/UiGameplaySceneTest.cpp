// The real gameplay scene: level 1 played through the calls the machines make at the end of each task,
// from the first task's control panels through the blink panel hand-overs to the level-complete screen,
// with what is stored and shown at the end.
#include "UiTestSupport.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/OffScreenIndicator.hpp"
#include "engine/ui/Text.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/SceneController.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/services/AnalyticsInitialization.hpp"
#include "game/ui/DialogManager.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct GameplaySceneTest : UiTest {
    void SetUp() override {
        UiTest::SetUp();
        Content::SetRoot(SLIPWAY_CONTENT_DIR);
        Layers::Load();
        // The analytics component arrives with the splash scene and survives every load.
        world.CreateObject("Analytics").AddComponent<AnalyticsInitialization>();
        scenes = &SceneManager::For(world);
        ASSERT_TRUE(scenes->LoadBuildList());
        ASSERT_TRUE(scenes->LoadSceneNow(4));
        levels = GameController::instance->m_levelController.Get();
        ASSERT_NE(levels, nullptr);
    }
    bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
    std::string TextOf(const std::string& path) { return Find(path).GetComponent<ui::Text>()->text; }
    // The control panels shown, as "RoofCraneUI ArmCraneUI ...".
    std::string PanelsShown() {
        std::string out;
        for (const char* p :
             {"RoofCraneUI", "ArmCraneUI", "StandLifterUI", "PaintUI", "ClawUI", "MagnetUI", "WeldingUI"})
            if (Shown(std::string("Canvas/GameplayScreen/ControlPanels/") + p))
                out += std::string(out.empty() ? "" : " ") + p;
        return out;
    }
    // Steps until the task in progress has finished its set-up, and returns its PlayerConfig.
    PlayerConfig* CurrentTask() {
        for (int i = 0; i < 10; ++i) {
            Object* task = levels->getCurrentTask();
            PlayerConfig* config = task ? task->GetComponent<PlayerConfig>() : nullptr;
            if (config && config->hasPlayerInitialized) return config;
            Frames(1);
        }
        ADD_FAILURE() << "no task finished its set-up";
        return nullptr;
    }
    SceneManager* scenes = nullptr;
    LevelsController* levels = nullptr;
};

}  // namespace

TEST_F(GameplaySceneTest, LevelOnePlaysThroughToTheLevelCompleteScreen) {
    LogCapture log;
    ASSERT_EQ(levels->totalLevels(), 9);
    PlayerConfig* move = CurrentTask();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->GetObject().name(), "PlayerMoveTask RoofCrane to the plate store");
    Frames(1);  // the machine's panels follow once it has found the HUD
    EXPECT_EQ(PanelsShown(), "RoofCraneUI");
    EXPECT_TRUE(Shown("Canvas/GameplayScreen/Stars/Slot2/Lit"));
    EXPECT_EQ(TextOf("Canvas/GameplayScreen/Timer/TimerLabel"), "01:09");  // of level 1's 70 s
    // The task's target points at itself from the screen edge while the task runs.
    ui::OffScreenIndicator* arrows = GameController::instance->m_OffScreenIndicator.Get();
    ASSERT_NE(arrows, nullptr);
    Object* target = move->GetObject().Find("ObjectsDuringTask/Target");
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(arrows->HasTarget(*target));
    EXPECT_EQ(Events(), (std::vector<std::string>{"dorvane1started"}));

    // Moving on goes through the blink panel: one second after the end, then the 1.5 s flash.
    move->EndTask();
    EXPECT_FALSE(arrows->HasTarget(*target)) << "the target group is put away at the end of the task";
    Seconds(1.05f);
    EXPECT_TRUE(Shown("Canvas/GameplayScreen/BlinkPanel"));
    EXPECT_EQ(levels->getCurrentTask(), &move->GetObject());
    Seconds(1.5f);
    EXPECT_FALSE(Shown("Canvas/GameplayScreen/BlinkPanel"));

    PlayerConfig* pick = CurrentTask();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->GetObject().name(), "PickTask bottom plate")
        << "the foreman between the tasks is skipped";
    EXPECT_FALSE(move->GetObject().activeSelf());
    pick->EndTask();
    Seconds(2.6f);

    PlayerConfig* drop = CurrentTask();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->GetObject().name(), "DropTask bottom plate on the slipway");
    Frames(1);
    EXPECT_EQ(PanelsShown(), "RoofCraneUI");
    drop->EndTask();  // the last task: no flash, the level completes a second later
    Seconds(1.0f);
    while (!levels->m_level.areAllTasksComplete() && Time::time() < 30) Frames(1);
    const int elapsed = int(Time::timeSinceLevelLoad());
    Frames(1);
    EXPECT_TRUE(Shown("Canvas/LevelCompleteScreen"));
    EXPECT_FALSE(Shown("Canvas/GameplayScreen"));
    EXPECT_FALSE(Shown("Canvas/GameplayScreen/BlinkPanel"));
    Frames(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"dorvane1started", "dorvane1completed"}));
    EXPECT_EQ(ads.Count("interstitial"), 1);

    EXPECT_EQ(Prefs::GetInt(PrefKeys::LevelsUnlocked), 2);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::StarLevel(1)), 3);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::PlayerCash), 5000);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::levelTimeValue(1)), elapsed);
    EXPECT_EQ(TextOf("Canvas/LevelCompleteScreen/LevelCash/Value"), "5000");
    EXPECT_EQ(TextOf("Canvas/LevelCompleteScreen/TotalCash/Value"), "5000");
    EXPECT_EQ(TextOf("Canvas/LevelCompleteScreen/Time/Value"), fmt::format("00:0{}", elapsed));

    Seconds(1.6f);  // the earned stars light one after another on real time
    for (const char* slot : {"Slot0", "Slot1", "Slot2"})
        EXPECT_TRUE(Shown(std::string("Canvas/LevelCompleteScreen/Stars/") + slot + "/Lit")) << slot;

    // The analytics component also writes each event it sends to the log as an error-level line.
    for (const auto& line : log.Lines()) {
        const bool event = line.text.rfind("dorvane", 0) == 0;
        EXPECT_TRUE(event || line.level != LogLevel::Error) << line.text;
    }
}

// A task done mid-level chimes as the hand-over begins; the last one leaves the stage to the jingle.
TEST_F(GameplaySceneTest, ATaskDoneMidLevelChimes) {
    SoundManager* sounds = SoundManager::instance.Get();
    ASSERT_NE(sounds, nullptr);
    AudioSource* progression = sounds->gamePlaySoundManager->LevelProgressionAudioSource.Get();
    ASSERT_NE(progression, nullptr);
    PlayerConfig* move = CurrentTask();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(progression->oneShotsPlaying(), 0);
    move->EndTask();
    Seconds(1.05f);
    EXPECT_EQ(progression->oneShotsPlaying(), 1) << "the achievement chime";
}
