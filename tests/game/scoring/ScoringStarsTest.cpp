// Stars and cash: the HUD stars go out at 18.75 % and 6.25 % of the limit, the count is saved at
// completion and lit one by one on the level-complete screen on real time, and the cash labels show
// the reward and the stored total.
#include <limits>

#include "SpineTestSupport.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct StarsTest : SpineTest {
    void StartLevel(int level, std::string levelTime, bool hudStars = true) {
        GameplayOptions o;
        o.currentLevel = level;
        o.levelTime = std::move(levelTime);
        o.hudStars = hudStars;
        o.levels.assign(9, {TaskObject("PickTask")});
        ASSERT_NO_FATAL_FAILURE(LoadGameplay(o));
        Frames(1);
    }
};

}  // namespace

TEST_F(StarsTest, TheThirdAndSecondStarGoOutAsTheCountdownNearsItsEnd) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(1, "[320]"));
    EXPECT_EQ(LitStars("UI/HUD/hudStars"), 3);
    RunUntil(259.9f);
    EXPECT_EQ(stars->starCount(), 3);
    RunUntil(260.1f);
    EXPECT_EQ(stars->starCount(), 2);
    EXPECT_FALSE(Find("UI/HUD/hudStars/S2/Lit").activeSelf()) << "the third star goes out first";
    EXPECT_TRUE(Find("UI/HUD/hudStars/S1/Lit").activeSelf());
    RunUntil(299.9f);
    EXPECT_EQ(stars->starCount(), 2);
    RunUntil(300.1f);
    EXPECT_EQ(stars->starCount(), 1);
    EXPECT_EQ(LitStars("UI/HUD/hudStars"), 1);
    RunUntil(400.0f);  // past the limit: the first star is never lost
    EXPECT_EQ(stars->starCount(), 1);
    EXPECT_TRUE(Find("UI/HUD/hudStars/S0/Lit").activeSelf());
}

TEST_F(StarsTest, CompletionSavesTheStarsStillHeld) {
    struct Case {
        float finishAt;  // limit 160: 30 s left is 18.75 %, 10 s left is 6.25 %
        int saved;
    };
    const Case cases[] = {{129.0f, 3}, {130.5f, 2}, {149.0f, 2}, {150.5f, 1}, {200.0f, 1}};
    for (const Case& c : cases) {
        NewWorld();
        ASSERT_NO_FATAL_FAILURE(StartLevel(4, "[160, 160, 160, 160]"));
        RunUntil(c.finishAt);
        if (timer->TimesUp) timer->ResetTime();  // finished in extra time
        levels->ChangeTask();
        EXPECT_EQ(Prefs::GetInt("StarLevel4"), c.saved) << "finished at " << c.finishAt;
    }
}

TEST_F(StarsTest, StoredSettingsAfterAFirstCompletionAndALaterSlowerReplay) {
    Prefs::SetInt("LevelsUnlocked", 2);
    ASSERT_NO_FATAL_FAILURE(StartLevel(2, "[110, 110]"));
    RunUntil(95.7f);
    levels->ChangeTask();
    EXPECT_EQ(Prefs::GetInt("StarLevel2"), 2);
    EXPECT_EQ(Prefs::GetInt("levelTimeValue2"), 95);
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 3);
    EXPECT_EQ(Prefs::GetInt("PlayerCash"), 5000);

    NewWorld();  // the level is played again from its start
    ASSERT_NO_FATAL_FAILURE(StartLevel(2, "[110, 110]"));
    RunUntil(109.5f);
    ASSERT_TRUE(timer->TimesUp);
    timer->ResetTime();
    RunUntil(120.0f);
    levels->ChangeTask();
    EXPECT_EQ(Prefs::GetInt("StarLevel2"), 1) << "the latest completion's count, even when lower";
    EXPECT_EQ(Prefs::GetInt("levelTimeValue2"), 95);
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 3);
    EXPECT_EQ(Prefs::GetInt("PlayerCash"), 10000);
}

TEST_F(StarsTest, EarnedStarsLightOneByOneOnRealTimeAfterCompletion) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(1, "[160]"));
    RunUntil(140.0f);  // two stars
    levels->ChangeTask();
    Time::SetTimeScale(0.0f);  // the level-complete stars ignore the time scale
    Frames(1);
    EXPECT_EQ(LitStars("UI/LevelComplete/lcStars"), 0);
    Frames(30);  // 0.5 s of real time
    EXPECT_TRUE(Find("UI/LevelComplete/lcStars/S0/Lit").activeSelf());
    EXPECT_EQ(LitStars("UI/LevelComplete/lcStars"), 1);
    Frames(30);
    EXPECT_EQ(LitStars("UI/LevelComplete/lcStars"), 2);
    Frames(60);
    EXPECT_EQ(LitStars("UI/LevelComplete/lcStars"), 2);
    EXPECT_FALSE(Find("UI/LevelComplete/lcStars/S2/Lit").activeSelf());
}

TEST_F(StarsTest, TheLastLevelSavesItsStarsButLightsNone) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(9, "[300, 300, 300, 300, 300, 300, 300, 300, 300]"));
    levels->ChangeTask();
    Frames(120);
    EXPECT_EQ(Prefs::GetInt("StarLevel9"), 3);
    EXPECT_TRUE(Active("UI/GameComplete"));
    EXPECT_EQ(LitStars("UI/LevelComplete/lcStars"), 0);
}

TEST_F(StarsTest, WithoutAHudRowTheCountIsStillKeptAndSaved) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(1, "[160]", false));
    RunUntil(151.0f);
    EXPECT_EQ(stars->starCount(), 1);
    EXPECT_EQ(LitStars("UI/HUD/hudStars"), 3);
    levels->ChangeTask();
    EXPECT_EQ(Prefs::GetInt("StarLevel1"), 1);
}

TEST_F(StarsTest, CashSaturatesAtTheIntMaximumAndNeverFalls) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const struct {
        int stored;
        int reward;
        int after;
    } cases[] = {
        {kMax - 10, 5000, kMax}, {kMax, 5000, kMax}, {kMax - 5000, 5000, kMax},
        {15000, 5000, 20000},    {-50, 5000, 4950},  {100, -500, 100},
        {100, 0, 100},
    };
    for (const auto& c : cases) {
        Prefs::SetInt("PlayerCash", c.stored);
        LevelsController::AwardCash(c.reward);
        EXPECT_EQ(Prefs::GetInt("PlayerCash"), c.after) << c.stored << " + " << c.reward;
    }
    // Through a real level end, too.
    Prefs::SetInt("PlayerCash", kMax - 1);
    ASSERT_NO_FATAL_FAILURE(StartLevel(1, "[300]"));
    levels->ChangeTask();
    Frames(1);
    EXPECT_EQ(Prefs::GetInt("PlayerCash"), kMax);
    EXPECT_EQ(LabelText("UI/LevelComplete/Total/Label"), std::to_string(kMax));
}

TEST_F(StarsTest, CashLabelsShowTheRewardAndTheTotalIncludingIt) {
    Prefs::SetInt("PlayerCash", 15000);
    ASSERT_NO_FATAL_FAILURE(StartLevel(1, "[300]"));
    levels->ChangeTask();
    Frames(1);
    ASSERT_TRUE(Active("UI/LevelComplete"));
    EXPECT_EQ(LabelText("UI/LevelComplete/Cash/Label"), "5000");
    EXPECT_EQ(LabelText("UI/LevelComplete/Total/Label"), "20000");
}
