// Level and task sequencing: a level's children become the task list, tasks are shown one at a time
// with the blink panel handing over, and the last task completes the level exactly once.
#include "SpineTestSupport.hpp"
#include "game/levels/Level.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct SequencingTest : SpineTest {
    const Level& level() const { return levels->m_level; }
    std::string L1(const std::string& child) { return "Game/Mode0/Levels/Level1/" + child; }
    // Loads a scene of nine levels whose level 1 has these children, and runs the first frame (the
    // scene's start).
    void StartLevel(std::vector<std::string> children) {
        GameplayOptions o;
        o.levels.assign(9, {TaskObject("PickTask")});
        o.levels[0] = std::move(children);
        ASSERT_NO_FATAL_FAILURE(LoadGameplay(o));
        Frames(1);
    }
};

}  // namespace

TEST_F(SequencingTest, ChildNamesBecomeTaskSlotsCharacterSlotsAndTheEndSlot) {
    struct Case {
        std::vector<std::string> children;
        std::vector<Task> slots;  // including the end slot
        int firstShown;           // the cursor after the scene's start
        std::vector<std::string> activeAfter, inactiveAfter;
    };
    const Case cases[] = {
        {{Character("Worker"), TaskObject("PickTask"), TaskObject("DropTask 1"), Character("Crowd")},
         {Task::none, Task::PickTask, Task::DropTask, Task::none, Task::none},
         1,
         {"Worker", "Crowd", "PickTask"},
         {"DropTask 1"}},
        // Several names in one: the lowest-numbered kind wins, and "none" makes a character slot.
        {{Character("none_props"), TaskObject("PickTaskDropTask"), TaskObject("PaintTaskWeldTask")},
         {Task::none, Task::PickTask, Task::WeldTask, Task::none},
         1,
         {"PickTaskDropTask"},
         {"none_props", "PaintTaskWeldTask"}},
        // Matching is case-sensitive: "pickTask" names no task.
        {{TaskObject("1 PlayerMoveTask"), Character("pickTask"), TaskObject("PaintTask")},
         {Task::PlayerMoveTask, Task::none, Task::PaintTask, Task::none},
         0,
         {"1 PlayerMoveTask", "pickTask"},
         {"PaintTask"}},
    };
    for (const Case& c : cases) {
        NewWorld();
        ASSERT_NO_FATAL_FAILURE(StartLevel(c.children));
        EXPECT_EQ(level().m_Tasks, c.slots);
        ASSERT_EQ(level().m_TaskObjects.size(), c.slots.size());
        EXPECT_FALSE(level().m_TaskObjects.back()) << "the end slot holds no object";
        EXPECT_EQ(level().currentTaskNo, c.firstShown);
        EXPECT_EQ(levels->getCurrentTask(), level().m_TaskObjects[size_t(c.firstShown)].Get());
        for (const std::string& name : c.activeAfter) EXPECT_TRUE(Active(L1(name))) << name;
        for (const std::string& name : c.inactiveAfter) EXPECT_FALSE(Active(L1(name))) << name;
    }
}

TEST_F(SequencingTest, OnlyTheCurrentLevelObjectIsActiveAndItsTasksStartHidden) {
    GameplayOptions o;
    o.currentLevel = 2;
    o.levels = {
        {TaskObject("PickTask")}, {Character("Worker"), TaskObject("PickTask"), TaskObject("DropTask")}, {}};
    ASSERT_NO_FATAL_FAILURE(LoadGameplay(o));
    Frames(1);
    EXPECT_FALSE(Active("Game/Mode0/Levels/Level1"));
    EXPECT_TRUE(Active("Game/Mode0/Levels/Level2"));
    EXPECT_FALSE(Active("Game/Mode0/Levels/Level3"));
    EXPECT_EQ(levels->currentLevel, 2);
    EXPECT_EQ(levels->totalLevels(), 3);
    EXPECT_TRUE(Active("Game/Mode0/Levels/Level2/Worker"));
    EXPECT_TRUE(Active("Game/Mode0/Levels/Level2/PickTask"));
    EXPECT_FALSE(Active("Game/Mode0/Levels/Level2/DropTask"));
}

TEST_F(SequencingTest, FinishedTasksHandOverThroughTheBlinkPanelAndCharactersAreSkipped) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(
        {Character("Worker"), TaskObject("PickTask"), TaskObject("DropTask 1"), Character("Crowd", false)}));
    ASSERT_TRUE(Active(L1("PickTask")));

    levels->TaskComplete(1);
    RunUntil(Time::timeSinceLevelLoad() + 0.9f);
    EXPECT_FALSE(Active("UI/HUD/Blink")) << "the hand-over waits the task's delay";
    RunUntil(Time::timeSinceLevelLoad() + 0.2f);
    EXPECT_TRUE(Active("UI/HUD/Blink"));
    EXPECT_TRUE(Active(L1("PickTask"))) << "the next task starts only when the flash is over";

    EndBlink();
    EXPECT_FALSE(Active(L1("PickTask")));
    EXPECT_TRUE(Active(L1("DropTask 1")));
    EXPECT_EQ(level().currentTaskNo, 2);

    // The last task is followed by a character, so it hands over through the panel as well; the
    // following ChangeTask skips Crowd and completes the level.
    levels->TaskComplete(1);
    RunUntil(Time::timeSinceLevelLoad() + 1.1f);
    ASSERT_NO_FATAL_FAILURE(EndBlink());
    EXPECT_TRUE(level().areAllTasksComplete());
    EXPECT_FALSE(Active(L1("DropTask 1")));
    EXPECT_TRUE(Active(L1("Worker")));
    EXPECT_FALSE(Active(L1("Crowd"))) << "characters are never shown or hidden by sequencing";
    EXPECT_EQ(Prefs::GetInt("PlayerCash"), 5000);
    Frames(1);
    EXPECT_TRUE(Active("UI/LevelComplete"));
    EXPECT_FALSE(Active("UI/HUD"));
}

TEST_F(SequencingTest, TheLastTaskCompletesTheLevelWithoutTheBlinkPanel) {
    ASSERT_NO_FATAL_FAILURE(
        StartLevel({Character("Worker"), TaskObject("PickTask"), TaskObject("DropTask 1")}));
    levels->ChangeTask();  // a loading bar's end moves on directly
    ASSERT_TRUE(Active(L1("DropTask 1")));
    ASSERT_TRUE(level().isLastTask());

    levels->TaskComplete(0);
    Frames(1);
    EXPECT_FALSE(Active("UI/HUD/Blink"));
    EXPECT_TRUE(level().areAllTasksComplete());
    EXPECT_FALSE(Active(L1("DropTask 1")));
    Frames(1);
    EXPECT_TRUE(Active("UI/LevelComplete"));
}

TEST_F(SequencingTest, ALevelIsCompletedOnceWhateverReportsArriveLater) {
    Prefs::SetInt("LevelsUnlocked", 1);
    ASSERT_NO_FATAL_FAILURE(StartLevel({TaskObject("PickTask")}));
    levels->TaskComplete(1);
    levels->TaskComplete(1);  // a task reporting twice
    RunUntil(Time::timeSinceLevelLoad() + 1.1f);
    ASSERT_TRUE(level().areAllTasksComplete());
    EXPECT_EQ(Prefs::GetInt("PlayerCash"), 5000);

    levels->ChangeTask();
    levels->TaskComplete(0);
    Frames(3);
    EXPECT_EQ(level().currentTaskNo, 1);
    EXPECT_EQ(Prefs::GetInt("PlayerCash"), 5000);
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 2);
    EXPECT_FALSE(Active("UI/HUD/Blink"));
}

TEST_F(SequencingTest, ALevelWithoutTasksCompletesAtTheScenesStart) {
    for (const auto& children : {std::vector<std::string>{}, std::vector<std::string>{Character("Worker")}}) {
        NewWorld();
        Prefs::DeleteAll();
        ASSERT_NO_FATAL_FAILURE(StartLevel(children));
        EXPECT_TRUE(level().areAllTasksComplete());
        EXPECT_EQ(Prefs::GetInt("PlayerCash"), 5000);
    }
}

TEST_F(SequencingTest, ALevelNumberWithoutALevelObjectStartsNothingAndSaysWhy) {
    LogCapture log;
    GameplayOptions o;
    o.currentLevel = 5;
    o.levels = {{TaskObject("PickTask")}, {TaskObject("PickTask")}};
    ASSERT_NO_FATAL_FAILURE(LoadGameplay(o));
    Frames(1);
    EXPECT_FALSE(Active("Game/Mode0/Levels/Level1"));
    EXPECT_FALSE(Active("Game/Mode0/Levels/Level2"));
    EXPECT_TRUE(log.Contains("level 5 has no level object"));
    levels->ChangeTask();
    levels->TaskComplete(0);
    Frames(2);
    EXPECT_EQ(levels->getCurrentTask(), nullptr);
    EXPECT_FALSE(Prefs::HasKey("PlayerCash"));
}

TEST_F(SequencingTest, TheHandOverWaitStandsStillWhileTheGameIsPaused) {
    ASSERT_NO_FATAL_FAILURE(StartLevel({TaskObject("PickTask"), TaskObject("DropTask")}));
    levels->TaskComplete(1);
    Time::SetTimeScale(0.0f);
    Frames(120);
    EXPECT_FALSE(Active("UI/HUD/Blink"));
    Time::SetTimeScale(1.0f);
    Frames(62);
    EXPECT_TRUE(Active("UI/HUD/Blink"));
}

TEST_F(SequencingTest, CompletionUnlocksTheNextLevelOnlyWhenItIsNewAndNotTheLast) {
    struct Case {
        int level;
        int unlockedBefore;  // -1: no key stored
        int unlockedAfter;
        const char* screen;
        bool starsShown;
    };
    const Case cases[] = {
        {3, 3, 4, "UI/LevelComplete", true},
        {3, 6, 6, "UI/LevelComplete", true},
        {2, -1, 3, "UI/LevelComplete", true},
        {9, 9, 9, "UI/GameComplete", false},
    };
    for (const Case& c : cases) {
        NewWorld();
        Prefs::DeleteAll();
        if (c.unlockedBefore >= 0) Prefs::SetInt("LevelsUnlocked", c.unlockedBefore);
        GameplayOptions o;
        o.currentLevel = c.level;
        o.levels.assign(9, {TaskObject("PickTask")});
        ASSERT_NO_FATAL_FAILURE(LoadGameplay(o));
        Frames(1);
        levels->ChangeTask();
        EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), c.unlockedAfter) << "level " << c.level;
        EXPECT_EQ(levels->shouldShowLevelCompleteStars, c.starsShown) << "level " << c.level;
        EXPECT_EQ(Prefs::GetInt("PlayerCash"), 5000);
        Frames(1);
        EXPECT_TRUE(Active(c.screen)) << "level " << c.level;
        EXPECT_FALSE(Active("UI/HUD"));
        // The screen manager reports the outcome one frame after the switch.
        Frames(1);
        ASSERT_FALSE(analytics.events.empty());
        EXPECT_EQ(analytics.events.back(), "dorvane" + std::to_string(c.level) + "completed");
    }
}
