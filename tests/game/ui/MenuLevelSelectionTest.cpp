// The level selection menu on the real scene: which cards are open, offered or locked for a stored
// unlock count, the row sliding a fixed step per frame to centre the selection, the current level,
// unlocking the offered level with a rewarded video, stored stars and best times on the cards, and
// the way on to the briefing.
#include "MenuTestSupport.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/ui/LevelMenuController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::menutest;

namespace {

constexpr int kCards = 9;

struct MenuLevelSelectionTest : MenuTest {
    // Opens the menu with `unlocked` levels stored (0: a first start, nothing stored).
    void Open(int unlocked) {
        if (unlocked > 0) Prefs::SetInt(PrefKeys::LevelsUnlocked, unlocked);
        LoadScene(2);
        Frames(1);
        menu = Find("Canvas")->GetComponent<LevelMenuController>();
        ASSERT_NE(menu, nullptr);
    }
    std::string Card(int level) { return "Canvas/LevelRow/Level" + std::to_string(level); }
    // Each card as "open", "badge" (offered by video) or "lock", in level order.
    std::string CardStates() {
        std::string out;
        for (int level = 1; level <= kCards; ++level) {
            const bool badge = Active(Card(level) + "/WatchVideo");
            const bool lock = Active(Card(level) + "/Lock");
            out += std::string(out.empty() ? "" : " ") + (badge && lock ? "both"
                                                          : badge       ? "badge"
                                                          : lock        ? "lock"
                                                                        : "open");
        }
        return out;
    }
    float RowX() { return Find("Canvas/LevelRow")->transform().localPosition().x; }
    int CurrentLevel() { return Controller() ? Controller()->currentLevel : -1; }
    // The selected card is raised and large, its neighbours lowered and small.
    void ExpectCentredOn(int level) {
        SCOPED_TRACE("centred on level " + std::to_string(level));
        EXPECT_FLOAT_EQ(RowX(), float(level - 1) * -610.0f);
        const Transform& t = Find(Card(level))->transform();
        EXPECT_EQ(t.localPosition(), Vec3(float(level - 1) * 610.0f, 0.0f, 0.0f));
        EXPECT_EQ(t.localScale(), Vec3(0.9f, 0.9f, 1.0f));
        for (int n : {level - 1, level + 1}) {
            if (n < 1 || n > kCards) continue;
            const Transform& nt = Find(Card(n))->transform();
            EXPECT_EQ(nt.localPosition(), Vec3(float(n - 1) * 610.0f, -25.0f, 0.0f)) << "neighbour " << n;
            EXPECT_EQ(nt.localScale(), Vec3(0.65f, 0.65f, 1.0f)) << "neighbour " << n;
        }
    }
    LevelMenuController* menu = nullptr;
};

// Keeps the rewarded video's completion until the test answers it.
struct HeldAdService : AdService {
    void Initialize(bool) override {}
    void ShowBanner(BannerPosition, BannerSize) override {}
    void ShowInterstitial() override {}
    void ShowRewardedVideo(std::function<void()> onCompleted) override { held = std::move(onCompleted); }
    std::function<void()> held;
};

}  // namespace

TEST_F(MenuLevelSelectionTest, OpensOnTheHighestOpenLevelAndOffersTheNextOne) {
    struct Case {
        int stored;  // 0: nothing stored yet
        const char* cards;
        bool prevArrow, nextArrow;
    };
    const Case cases[] = {
        {0, "open badge lock lock lock lock lock lock lock", false, true},
        {4, "open open open open badge lock lock lock lock", true, true},
        {9, "open open open open open open open open open", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        Prefs::DeleteAll();
        ads.calls.clear();
        NewLaunch();
        Open(c.stored);
        const int open = c.stored ? c.stored : 1;
        EXPECT_EQ(Prefs::GetInt(PrefKeys::LevelsUnlocked), open);
        EXPECT_EQ(CardStates(), c.cards);
        ExpectCentredOn(open);
        EXPECT_EQ(CurrentLevel(), open);
        EXPECT_TRUE(Active("Canvas/StartButton"));
        EXPECT_EQ(Active("Canvas/PrevLevelButton"), c.prevArrow);
        EXPECT_EQ(Active("Canvas/NextLevelButton"), c.nextArrow);
        EXPECT_EQ(ads.Count("banner:top"), 1);
        EXPECT_FALSE(Active("Canvas/WatchVideoDialog"));
        EXPECT_FALSE(Active("Canvas/VideoNotAvailableDialog"));
        EXPECT_FALSE(Active("Canvas/UnlockPreviousLevelDialog"));
    }
}

TEST_F(MenuLevelSelectionTest, TheRowSlidesTenUnitsAFrameWhateverTheFrameTime) {
    Open(4);
    Click("Canvas/NextLevelButton");
    EXPECT_EQ(menu->Selected(), 5);
    EXPECT_FLOAT_EQ(RowX(), -1840.0f) << "the first step is taken at once";
    EXPECT_FALSE(Active("Canvas/StartButton")) << "level 5 is locked";
    EXPECT_EQ(CurrentLevel(), 4) << "the current level stays on the last open level chosen";

    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(RowX(), -1850.0f) << "a long frame is still one step";
    Frames(58);
    EXPECT_FLOAT_EQ(RowX(), -2430.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(RowX(), -2440.0f);
    Frames(1);
    ExpectCentredOn(5);

    LogCapture log;
    Click("Canvas/PrevLevelButton");
    Frames(10);
    Click("Canvas/NextLevelButton");
    EXPECT_EQ(log.Count("Stopping moveToCenterRoutine"), 1u) << "one slide at a time";
    Click("Canvas/PrevLevelButton");
    EXPECT_TRUE(Active("Canvas/StartButton"));
    EXPECT_EQ(CurrentLevel(), 4);
    Frames(80);
    ExpectCentredOn(4);
}

TEST_F(MenuLevelSelectionTest, TheOfferedLevelIsUnlockedOnlyByAVideoWatchedToTheEnd) {
    using Rewarded = RecordingAdService::Rewarded;
    struct Case {
        Rewarded answer;
        int unlocked;
        bool notAvailable;  // the "no video" dialog comes up over the offer
    };
    const Case cases[] = {{Rewarded::Complete, 5, false},
                          {Rewarded::Decline, 4, false},
                          {Rewarded::NeverAnswer, 4, false},
                          {Rewarded::Unavailable, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        Prefs::DeleteAll();
        NewLaunch();
        ads.rewarded = c.answer;
        Open(4);
        Click(Card(5) + "/WatchVideo");
        Frames(1);
        ASSERT_TRUE(Active("Canvas/WatchVideoDialog"));
        EXPECT_EQ(TextOf("Canvas/WatchVideoDialog/Panel/Message"),
                  "WATCH A SHORT VIDEO AD TO UNLOCK LEVEL 5");
        LogCapture log;
        Click("Canvas/WatchVideoDialog/Panel/WatchButton");
        EXPECT_TRUE(log.Contains("WatchVideo"));
        Frames(2);

        const bool rewarded = c.unlocked == 5;
        EXPECT_EQ(Prefs::GetInt(PrefKeys::LevelsUnlocked), c.unlocked);
        EXPECT_EQ(log.Contains("onRewardedVideoCompleted-LS-ISS"), rewarded);
        EXPECT_EQ(Active("Canvas/WatchVideoDialog"), !rewarded) << "the dialog stays until a reward";
        EXPECT_EQ(CurrentLevel(), c.unlocked);
        EXPECT_EQ(menu->Selected(), c.unlocked);
        EXPECT_EQ(Active("Canvas/VideoNotAvailableDialog"), c.notAvailable);
        EXPECT_EQ(ads.Count("rewarded:unavailable"), 0)
            << "a service without a video is not asked to show one";
        if (c.notAvailable) {
            Click("Canvas/VideoNotAvailableDialog/Panel/OkButton");
            EXPECT_FALSE(Active("Canvas/VideoNotAvailableDialog"));
            EXPECT_TRUE(Active("Canvas/WatchVideoDialog")) << "back at the offer, for another try";
        }
        if (rewarded) {
            EXPECT_EQ(CardStates(), "open open open open open badge lock lock lock");
            ExpectCentredOn(5);
            EXPECT_TRUE(Active("Canvas/StartButton"));
        }
    }
}

TEST_F(MenuLevelSelectionTest, AVideoAnsweredAfterTheMenuHasGoneUnlocksNothing) {
    HeldAdService held;
    Ads::Use(&held);
    Open(4);
    menu->WatchVideo();
    ASSERT_TRUE(held.held);
    menu->PreviousScene();
    Frames(2);
    ASSERT_EQ(Scene(), 1);
    held.held();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::LevelsUnlocked), 4);
}

TEST_F(MenuLevelSelectionTest, TheRewardNeverOpensMoreLevelsThanThereAreCards) {
    Open(9);
    menu->GetReward();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::LevelsUnlocked), 9);
    EXPECT_EQ(CardStates(), "open open open open open open open open open");
}

TEST_F(MenuLevelSelectionTest, ALockedCardAsksToUnlockTheEarlierLevelsFirst) {
    Open(4);
    Click("Canvas/NextLevelButton");
    Click("Canvas/NextLevelButton");
    Frames(130);
    ExpectCentredOn(6);
    Click(Card(6) + "/Lock");
    EXPECT_TRUE(Active("Canvas/UnlockPreviousLevelDialog"));
    EXPECT_EQ(menu->Selected(), 6) << "the lock takes the press, not the card";
    Click("Canvas/UnlockPreviousLevelDialog/Panel/OkButton");
    EXPECT_FALSE(Active("Canvas/UnlockPreviousLevelDialog"));
}

TEST_F(MenuLevelSelectionTest, CardsShowTheStoredStarsAndBestTimes) {
    Prefs::SetInt(PrefKeys::StarLevel(1), 3);
    Prefs::SetInt(PrefKeys::levelTimeValue(1), 754);
    Prefs::SetInt(PrefKeys::StarLevel(2), 2);
    Prefs::SetInt(PrefKeys::levelTimeValue(2), 95);
    LogCapture log;
    Open(3);
    auto lit = [&](int level) {
        int n = 0;
        for (int slot = 0; slot < 3; ++slot)
            n += Active(Card(level) + "/Stars/Slot" + std::to_string(slot) + "/Lit") ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lit(1), 3);
    EXPECT_EQ(lit(2), 2);
    EXPECT_EQ(lit(3), 0);
    EXPECT_EQ(TextOf(Card(1) + "/BestTime"), "12:34");
    EXPECT_EQ(TextOf(Card(2) + "/BestTime"), "01:35");
    EXPECT_EQ(TextOf(Card(3) + "/BestTime"), "--:--") << "no time recorded";
    EXPECT_TRUE(log.Contains("timeText:BestTime"));
}

TEST_F(MenuLevelSelectionTest, TimesReadLikeTheLevelTimer) {
    const std::pair<int, const char*> cases[] = {{0, "00:00"},   {65, "01:05"},  {599, "09:59"},
                                                 {600, "10:00"}, {754, "12:34"}, {6000, "100:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(LevelMenuController::FormatTime(seconds), text) << seconds;
}

TEST_F(MenuLevelSelectionTest, TheChosenLevelIsBriefedAndBackReturnsToTheMenu) {
    Open(4);
    Click(Card(3));
    EXPECT_EQ(CurrentLevel(), 3);
    Frames(70);
    ExpectCentredOn(3);
    Click("Canvas/StartButton");
    Frames(1);
    ASSERT_EQ(Scene(), 3);
    EXPECT_EQ(CurrentLevel(), 3);
    Object* objectives = Find("Canvas/ObjectiveScreen/Objectives");
    ASSERT_NE(objectives, nullptr);
    Frames(1);
    EXPECT_TRUE(objectives->GetChild(2)->activeSelf()) << "the briefing shows level 3's objective";

    NewLaunch();
    Open(4);
    Click("Canvas/BackButton");
    Frames(1);
    EXPECT_EQ(Scene(), 1);
}

TEST_F(MenuLevelSelectionTest, BadStoredCountsAndLevelNumbersAreReportedAndKeptInRange) {
    const std::pair<int, int> stored[] = {{-3, 1}, {15, 9}};
    for (const auto& [value, open] : stored) {
        SCOPED_TRACE(value);
        NewLaunch();
        LogCapture log;
        Prefs::SetInt(PrefKeys::LevelsUnlocked, value);
        Open(value);
        EXPECT_TRUE(log.Contains("is outside 1 to 9"));
        EXPECT_EQ(menu->LevelsUnlocked(), open);
        ExpectCentredOn(open);
    }
    LogCapture log;
    menu->SelectLevel(12);
    EXPECT_TRUE(log.Contains("SelectLevel(12) names no card"));
    EXPECT_EQ(menu->Selected(), 9);
}
