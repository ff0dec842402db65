// The common screen actions on the real gameplay scene, its screens bound as the scene is to carry
// them: pause and resume (mutes, time scale, screens, interstitial), the objective during play, home
// and restart from the pause screen, the next level through the briefing, and the extra-time offer.
#include "MenuTestSupport.hpp"
#include "engine/audio/AudioSource.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/GameConstants.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/levels/GameController.hpp"
#include "game/scoring/Timer.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/ResetPanel.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::menutest;

namespace {

struct MenuScreenActionsTest : MenuTest {
    // The gameplay scene on `level`, with the sound desk and the gameplay music when `sound`.
    void Play(int level, bool sound = true) {
        LoadScene(4);
        ASSERT_NE(Controller(), nullptr);
        Controller()->currentLevel = level;
        if (sound) {
            LoadReport report;
            SceneLoader::InstantiatePrefab(world(), "prefabs/audio/GameplayMusic.json", nullptr, report);
            SceneLoader::InstantiatePrefab(world(), "prefabs/audio/SoundManager.json", nullptr, report);
            ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
        }
        WireScreenActions(world());
        Frames(2);
        timer = GameController::instance ? dynamic_cast<Timer*>(GameController::instance->timerScript.Get())
                                         : nullptr;
        ASSERT_NE(timer, nullptr);
    }
    // The gameplay screens shown, as "Gameplay Pause ...".
    std::string Shown() {
        std::string out;
        for (const char* s : {"Gameplay", "Pause", "Objective", "LevelComplete", "GameComplete",
                              "TimesUpRewardedVideo", "TimesUp", "LevelFail", "RateUs"})
            if (Active(std::string("Canvas/") + s + "Screen")) out += std::string(out.empty() ? "" : " ") + s;
        return out;
    }
    // The sound desk's and the music's sources: how many there are and how many are muted.
    std::pair<int, int> Muted() {
        int all = 0, muted = 0;
        for (const char* root : {"SoundManager", "GameplayMusic"}) {
            Object* o = world().FindByPath(root);
            if (!o) continue;
            for (AudioSource* s : o->GetComponentsInChildren<AudioSource>(true)) {
                ++all;
                muted += s->mute() ? 1 : 0;
            }
        }
        return {all, muted};
    }
    Timer* timer = nullptr;
};

}  // namespace

TEST_F(MenuScreenActionsTest, PauseMutesThenStopsTimeAndResumeUndoesBoth) {
    Play(1);
    const auto [sources, mutedAtStart] = Muted();
    ASSERT_GT(sources, 2) << "the sound desk's effects and the music";
    ASSERT_EQ(mutedAtStart, 0);
    ads.calls.clear();

    Click("Canvas/GameplayScreen/PauseButton");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Muted().second, sources - 1) << "every registered sound and music source but the click";
    AudioSource* click =
        SoundManager::instance ? SoundManager::instance->ButtonClickAudioSource.Get() : nullptr;
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(click->isPlaying() && !click->mute()) << "the pause button's own click is heard";
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"interstitial"}));
    EXPECT_EQ(Shown(), "Gameplay") << "the screen follows on the next frame";
    Frames(1);
    EXPECT_EQ(Shown(), "Pause") << "although game time stands still";
    const float frozen = Time::time();
    const std::string clock = TextOf("Canvas/GameplayScreen/Timer/TimerLabel");
    Frames(30);
    EXPECT_EQ(Time::time(), frozen);
    EXPECT_EQ(TextOf("Canvas/GameplayScreen/Timer/TimerLabel"), clock);

    LogCapture log;
    Click("Canvas/PauseScreen/ResumeButton");
    EXPECT_TRUE(log.Contains("Resume"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Muted().second, 0);
    Frames(1);
    EXPECT_EQ(Shown(), "Gameplay");
    EXPECT_GT(Time::time(), frozen);

    Click("Canvas/GameplayScreen/PauseButton");
    EXPECT_EQ(ads.Count("interstitial"), 2) << "every press of the pause button";
}

TEST_F(MenuScreenActionsTest, WithoutASoundManagerPauseStillStopsTime) {
    Play(1, false);
    Click("Canvas/GameplayScreen/PauseButton");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Frames(1);
    EXPECT_EQ(Shown(), "Pause");
    Click("Canvas/PauseScreen/ResumeButton");
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MenuScreenActionsTest, TheObjectiveDuringPlayPausesAndItsConfirmationResumes) {
    Play(2);
    Click("Canvas/GameplayScreen/InfoButton");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Muted().second, Muted().first - 1) << "everything but the click";
    Frames(1);
    EXPECT_EQ(Shown(), "Objective");
    Click("Canvas/ObjectiveScreen/OkButton");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Muted().second, 0);
    Frames(1);
    EXPECT_EQ(Shown(), "Gameplay");
}

TEST_F(MenuScreenActionsTest, HomeFromThePauseScreenOpensTheMainMenuWithTimeRunning) {
    Play(2);
    Click("Canvas/GameplayScreen/PauseButton");
    Frames(1);
    Click("Canvas/PauseScreen/HomeButton");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Frames(1);
    ASSERT_EQ(Scene(), 1);
    const float start = Time::timeSinceLevelLoad();
    Frames(10);
    EXPECT_GT(Time::timeSinceLevelLoad(), start);
    EXPECT_TRUE(Active("Canvas/MainMenuScreen"));
    EXPECT_EQ(Controller()->currentLevel, 2);
}

TEST_F(MenuScreenActionsTest, RestartFromThePauseScreenReplaysTheSameLevel) {
    Play(3);
    Click("Canvas/GameplayScreen/PauseButton");
    Frames(1);
    Click("Canvas/PauseScreen/RestartButton");
    Frames(1);
    ASSERT_EQ(Scene(), 4);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Controller()->currentLevel, 3);
    Frames(1);
    EXPECT_TRUE(Active("GameController/LevelMode/Levels/Level3"));
    EXPECT_EQ(Shown(), "Gameplay");
}

TEST_F(MenuScreenActionsTest, TheNextLevelIsBriefedWithTheLevelIncremented) {
    Play(4);
    ASSERT_NE(DialogManager::instance.Get(), nullptr);
    DialogManager::instance->ActivateScreen(ScreenName::LevelComplete, 0.0f);
    Frames(1);
    Click("Canvas/LevelCompleteScreen/NextButton");
    Frames(1);
    ASSERT_EQ(Scene(), 3) << "the briefing, the scene before gameplay";
    EXPECT_EQ(Controller()->currentLevel, 5);
    Frames(1);
    Object* objectives = Find("Canvas/ObjectiveScreen/Objectives");
    ASSERT_NE(objectives, nullptr);
    EXPECT_TRUE(objectives->GetChild(4)->activeSelf()) << "level 5's objective";
}

TEST_F(MenuScreenActionsTest, TheExtraTimeOfferReadsTwoMinutesAndAWatchedVideoGivesThemFromNow) {
    Play(1);
    Object* offer = Find("Canvas/TimesUpRewardedVideoScreen/Offer");
    ASSERT_NE(offer, nullptr);
    offer->GetComponent<ui::Text>()->SetText("");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("offer " + std::to_string(round + 1));
        timer->LevelTime = Time::timeSinceLevelLoad() + 1.5f;
        Seconds(1.6f);
        ASSERT_TRUE(timer->TimesUp);
        Seconds(1.05f);
        ASSERT_EQ(Shown(), "TimesUpRewardedVideo");
        EXPECT_EQ(TextOf("Canvas/TimesUpRewardedVideoScreen/Offer"),
                  "WATCH A SHORT VIDEO AD TO GET 2 MORE MINUTES");

        SoundManager::instance->MuteSounds(true);
        SoundManager::instance->MuteMusicSounds(true);
        LogCapture log;
        Click("Canvas/TimesUpRewardedVideoScreen/WatchButton");
        EXPECT_EQ(ads.Count("rewarded:complete"), round + 1);
        Frames(1);
        EXPECT_TRUE(log.Contains("onRewardedVideoCompleted-LS-ISS"));
        EXPECT_FALSE(timer->TimesUp);
        EXPECT_NEAR(timer->LevelTime, Time::timeSinceLevelLoad() + 120.0f, 0.05f);
        EXPECT_EQ(Muted().second, 0) << "the reward resumes play, sounds included";
        Frames(1);
        EXPECT_EQ(Shown(), "Gameplay");
        const std::string clock = TextOf("Canvas/GameplayScreen/Timer/TimerLabel");
        EXPECT_TRUE(clock == "02:00" || clock == "01:59") << clock;
    }
}

TEST_F(MenuScreenActionsTest, DecliningTheOfferShowsTheTimesUpScreenWithAnInterstitial) {
    Play(1);
    DialogManager::instance->ActivateScreen(ScreenName::TimesUpRewardedVideo, 0.0f);
    Frames(1);
    ads.calls.clear();
    Click("Canvas/TimesUpRewardedVideoScreen/CloseButton");
    Frames(1);
    EXPECT_EQ(Shown(), "TimesUp");
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"interstitial"}));
}

TEST_F(MenuScreenActionsTest, WithNoVideoToOfferTheOfferStaysAndCanStillBeDeclined) {
    Play(1);
    ads.rewarded = RecordingAdService::Rewarded::Unavailable;
    DialogManager::instance->ActivateScreen(ScreenName::TimesUpRewardedVideo, 0.0f);
    Frames(1);
    const float limit = timer->LevelTime;
    Click("Canvas/TimesUpRewardedVideoScreen/WatchButton");
    Frames(2);
    EXPECT_EQ(Shown(), "TimesUpRewardedVideo") << "nothing is shown to the player";
    EXPECT_EQ(timer->LevelTime, limit) << "no extra time";
    Click("Canvas/TimesUpRewardedVideoScreen/CloseButton");
    Frames(1);
    EXPECT_EQ(Shown(), "TimesUp");
}

TEST_F(MenuScreenActionsTest, AnOfferWithoutTimeKeepsItsTextAndItsRewardOnlyResumes) {
    Play(1);
    auto* rv = Find("Canvas/TimesUpRewardedVideoScreen")->GetComponent<RewardedVideoUIController>();
    ASSERT_NE(rv, nullptr);
    rv->isTimeRv = false;
    Find("Canvas/TimesUpRewardedVideoScreen/Offer")->GetComponent<ui::Text>()->SetText("WATCH TO GO ON");
    DialogManager::instance->ActivateScreen(ScreenName::TimesUpRewardedVideo, 0.0f);
    Frames(1);
    EXPECT_EQ(TextOf("Canvas/TimesUpRewardedVideoScreen/Offer"), "WATCH TO GO ON");
    const float limit = timer->LevelTime;
    Click("Canvas/TimesUpRewardedVideoScreen/WatchButton");
    Frames(2);
    EXPECT_EQ(Shown(), "Gameplay");
    EXPECT_EQ(timer->LevelTime, limit) << "no extra time";
}

TEST_F(MenuScreenActionsTest, AVideoAnsweredAfterThePlayerHasLeftGrantsNothing) {
    struct HeldAds : AdService {
        void Initialize(bool) override {}
        void ShowBanner(BannerPosition, BannerSize) override {}
        void ShowInterstitial() override {}
        void ShowRewardedVideo(std::function<void()> done) override { held = std::move(done); }
        std::function<void()> held;
    } held;
    Ads::Use(&held);
    Play(1);
    Find("Canvas/TimesUpRewardedVideoScreen")->GetComponent<RewardedVideoUIController>()->WatchTimeVideo();
    ASSERT_TRUE(held.held);
    Controller()->GotoMainMenu();
    Frames(2);
    ASSERT_EQ(Scene(), 1);
    LogCapture log;
    held.held();
    EXPECT_FALSE(log.Contains("onRewardedVideoCompleted-LS-ISS"));
}

TEST_F(MenuScreenActionsTest, TheRateUsScreenWhenRequestedReturnsToPlayEitherWayAndLikingItOpensTheStore) {
    Play(1);
    for (const char* button : {"LaterButton", "LikeItButton"}) {
        SCOPED_TRACE(button);
        ASSERT_NE(DialogManager::instance.Get(), nullptr);
        DialogManager::instance->ActivateScreen(ScreenName::RateUs, 0.0f);
        Frames(1);
        EXPECT_EQ(Shown(), "RateUs");
        Click(std::string("Canvas/RateUsScreen/") + button);
        Frames(1);
        EXPECT_EQ(Shown(), "Gameplay");
    }
    EXPECT_EQ(opened, (std::vector<std::string>{GameConstants::kGameStoreUrl}))
        << "only liking it opens the page";
    EXPECT_EQ(Prefs::GetInt(PrefKeys::RateUs), 1);
}

TEST_F(MenuScreenActionsTest, TheHandOverFlashIsAPanelThatSwitchingItsResetPanelOffHides) {
    Play(1);
    Object* blink = Find("Canvas/GameplayScreen/BlinkPanel");
    ASSERT_NE(blink, nullptr);
    auto* reset = blink->GetComponent<ResetPanel>();
    ASSERT_NE(reset, nullptr);
    blink->SetActive(true);
    ASSERT_TRUE(blink->activeSelf());
    reset->SetEnabled(false);
    EXPECT_FALSE(blink->activeSelf());
}
