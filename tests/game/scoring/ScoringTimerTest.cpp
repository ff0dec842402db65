// The level countdown: minutes and seconds on the HUD, the time-out on the frame that shows 00:00 with
// the extra-time offer one second later, extra time, pause, and the recorded best time.
#include <limits>

#include "SpineTestSupport.hpp"
#include "game/ui/DialogManager.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct TimerTest : SpineTest {
    void StartLevel(int level = 1, std::string levelTime = "[300, 300, 300, 300, 300, 300, 300, 300, 300]") {
        GameplayOptions o;
        o.currentLevel = level;
        o.levelTime = std::move(levelTime);
        o.levels.assign(9, {TaskObject("PickTask")});
        ASSERT_NO_FATAL_FAILURE(LoadGameplay(o));
        Frames(1);
    }
    std::string Countdown() { return LabelText("UI/HUD/Timer/Label"); }
};

}  // namespace

TEST_F(TimerTest, FormatsWholeSecondsAsMinutesAndSeconds) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    ui::Text label;
    const std::pair<int, const char*> cases[] = {{65, "01:05"},    {754, "12:34"}, {0, "00:00"},
                                                 {6000, "100:00"}, {9, "00:09"},   {10, "00:10"},
                                                 {599, "09:59"},   {600, "10:00"}};
    for (auto [seconds, text] : cases) {
        timer->SetTime(&label, seconds);
        EXPECT_EQ(label.text, text) << seconds;
        EXPECT_EQ(timer->timeMinutes(), seconds / 60);
        EXPECT_EQ(timer->timeSeconds(), seconds % 60);
    }
}

TEST_F(TimerTest, RunsOutOnTheFrameThatShowsZeroAndOffersExtraTimeASecondLater) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(2));
    EXPECT_FLOAT_EQ(timer->LevelTime, 300.0f);
    EXPECT_EQ(Countdown(), "04:59");
    for (int frame = 0; frame < 20000 && Countdown() != "00:00"; ++frame) {
        EXPECT_FALSE(timer->TimesUp) << Countdown();
        Frames(1);
    }
    EXPECT_TRUE(timer->TimesUp);
    EXPECT_GT(Time::timeSinceLevelLoad(), 299.0f);
    EXPECT_LT(Time::timeSinceLevelLoad(), 299.1f);
    EXPECT_EQ(Prefs::GetInt("levelTimeValue2"), 299) << "a time-out records the elapsed time";
    EXPECT_TRUE(timer->isLevelSuccess);

    const float outAt = Time::timeSinceLevelLoad();
    RunUntil(outAt + 0.95f);
    EXPECT_FALSE(Active("UI/TimesUpRV"));
    RunUntil(outAt + 1.05f);
    EXPECT_TRUE(Active("UI/TimesUpRV"));
    EXPECT_FALSE(Active("UI/HUD"));
}

TEST_F(TimerTest, ExtraTimeRestartsTheCountdownFromTwoMinutes) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(1, "[30]"));
    RunUntil(30.6f);
    ASSERT_TRUE(timer->TimesUp);
    ASSERT_TRUE(Active("UI/TimesUpRV"));
    // The watched video's reward: back to the gameplay screen, then two more minutes.
    DialogManager::instance->ActivateScreen(ScreenName::Gameplay, 0);
    timer->ResetTime();
    EXPECT_FALSE(timer->TimesUp);
    EXPECT_FALSE(timer->isLevelSuccess);
    Frames(1);
    EXPECT_EQ(Countdown(), "01:59");

    // It can run out again, with the same effects.
    const float from = Time::timeSinceLevelLoad();
    RunUntil(from + 118.9f);
    EXPECT_FALSE(timer->TimesUp);
    RunUntil(from + 119.1f);
    EXPECT_TRUE(timer->TimesUp);
    EXPECT_EQ(Countdown(), "00:00");
}

TEST_F(TimerTest, PausingFreezesTheCountdown) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    RunUntil(10.5f);
    EXPECT_EQ(Countdown(), "04:49");
    Time::SetTimeScale(0.0f);
    Frames(600);
    EXPECT_EQ(Countdown(), "04:49");
    Time::SetTimeScale(1.0f);
    Frames(60);
    EXPECT_EQ(Countdown(), "04:48");
}

TEST_F(TimerTest, KeepsTheBestTimeAndShowsItOnTheLevelEndLabels) {
    struct Case {
        int recorded;  // 0: none
        int after;
        const char* shown;
    };
    const Case cases[] = {{0, 95, "01:35"}, {120, 95, "01:35"}, {90, 90, "01:30"}};
    for (const Case& c : cases) {
        NewWorld();
        Prefs::DeleteAll();
        if (c.recorded) Prefs::SetInt("levelTimeValue3", c.recorded);
        ASSERT_NO_FATAL_FAILURE(StartLevel(3));
        RunUntil(95.7f);
        timer->SetLevelCompleteTime();
        EXPECT_EQ(Prefs::GetInt("levelTimeValue3"), c.after) << "recorded " << c.recorded;
        // Level-end labels are found below their objects even while their screens are hidden.
        EXPECT_EQ(LabelText("UI/LevelComplete/Time/Label"), c.shown);
        EXPECT_EQ(LabelText("UI/GameComplete/Time/Label"), c.shown);
    }
}

TEST_F(TimerTest, AMissingLimitIsReportedAndTheDefaultKept) {
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartLevel(4, "[300, 300]"));
    EXPECT_FLOAT_EQ(timer->LevelTime, 100.0f);
    EXPECT_TRUE(log.Contains("no levelTime entry for level 4"));
    EXPECT_EQ(Countdown(), "01:39");
}

TEST_F(TimerTest, ALimitOutsideOneSecondToADayIsRefusedAndTheDefaultKept) {
    // The scene reader refuses such entries; the timer refuses what reaches it from code all the same,
    // before its float-to-int conversion.
    ASSERT_NO_FATAL_FAILURE(StartLevel(1, "[300]"));
    for (float limit : {1e30f, 0.0f, -5.0f, 86401.0f, std::numeric_limits<float>::infinity(),
                        std::numeric_limits<float>::quiet_NaN()}) {
        LogCapture log;
        levels->levelTime = {limit};
        timer->LevelTime = 100.0f;
        timer->Start();
        Frames(1);
        EXPECT_FLOAT_EQ(timer->LevelTime, 100.0f) << limit;
        EXPECT_TRUE(log.Contains("outside 1 to 86400 s")) << limit;
    }
    levels->levelTime = {86400.0f};
    timer->Start();
    EXPECT_FLOAT_EQ(timer->LevelTime, 86400.0f);
}
