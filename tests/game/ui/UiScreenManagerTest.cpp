// The screen manager: exactly one listed screen after the delay, requests on game time, and the
// interstitial with the switch, then the jingle and the analytics event one frame after it, for the
// level-end screens.
#include "UiTestSupport.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/SceneController.hpp"
#include "game/services/AnalyticsInitialization.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/GamplayUIController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

// Screens in list order: MainMenu, Gameplay, Pause, LevelFail, LevelComplete, GameComplete, TimesUp,
// and Gameplay's HUD controller sitting inactive below it.
const char* kScene = R"({ "objects": [
  { "name": "Flow", "components": [ { "type": "SceneController" } ] },
  { "name": "Services", "components": [ { "type": "AnalyticsInitialization" } ] },
  { "prefab": "prefabs/audio/SoundManager.json" },
  { "name": "Canvas", "components": [ { "type": "DialogManager", "Screens": [
      { "_ScreenName": "MainMenu", "ScreenObject": { "path": "Menu" } },
      { "_ScreenName": "Gameplay", "ScreenObject": { "path": "Play" } },
      { "_ScreenName": "Pause", "ScreenObject": { "path": "Pause" } },
      { "_ScreenName": "LevelFail", "ScreenObject": { "path": "Fail" } },
      { "_ScreenName": "LevelComplete", "ScreenObject": { "path": "Complete" } },
      { "_ScreenName": "GameComplete", "ScreenObject": { "path": "GameDone" } },
      { "_ScreenName": "TimesUp", "ScreenObject": { "path": "TimesUp" } } ] } ],
    "children": [
      { "name": "Menu" },
      { "name": "Play", "active": false, "children": [
          { "name": "Hud", "components": [ { "type": "GamplayUIController" } ] } ] },
      { "name": "Pause", "active": false },
      { "name": "Fail" },
      { "name": "Complete", "active": false },
      { "name": "GameDone", "active": false },
      { "name": "TimesUp", "active": false } ] }
] })";

const char* kScreens[] = {"Menu", "Play", "Pause", "Fail", "Complete", "GameDone", "TimesUp"};

// Silent jingles of different lengths, so a test can tell which one plays by when it ends.
Asset<AudioClip> Jingle(const char* name, float seconds) {
    PcmBuffer pcm;
    pcm.channels = 1;
    pcm.frequency = 8000;
    pcm.samples.assign(size_t(seconds * float(pcm.frequency)), 0);
    Asset<AudioClip> a;
    a.path = name;
    a.value = AudioClip::FromPcm(name, std::move(pcm));
    return a;
}

constexpr float kCompleteJingle = 1.0f, kTimesUpJingle = 0.6f, kFailJingle = 0.2f;

struct ScreenManagerTest : UiTest {
    void SetUp() override {
        UiTest::SetUp();
        Load(kScene);
        manager = DialogManager::instance.Get();
        ASSERT_NE(manager, nullptr);
        Frames(1);  // the sound desk registers its sources and analytics answers
        ASSERT_TRUE(AnalyticsInitialization::analyticsInitialized);
        ASSERT_TRUE(SoundManager::instance);
        GamePlaySoundManager* sounds = SoundManager::instance->gamePlaySoundManager.Get();
        ASSERT_NE(sounds, nullptr);
        sounds->LevelCompleteClips = {Jingle("complete", kCompleteJingle)};
        sounds->TimesUpClip = Jingle("times_up", kTimesUpJingle);
        sounds->LevelFailClip = Jingle("fail", kFailJingle);
        jingles = sounds->LevelProgressionAudioSource.Get();
        ASSERT_NE(jingles, nullptr);
    }
    int JinglesPlaying() const { return jingles->oneShotsPlaying(); }
    // The jingle that started this frame is the one of `seconds`: still on just before, over just after.
    void ExpectJingleOf(float seconds) {
        ASSERT_EQ(JinglesPlaying(), 1);
        Seconds(seconds - 0.1f);
        EXPECT_EQ(JinglesPlaying(), 1) << "ended before " << seconds << " s";
        Seconds(0.2f);
        EXPECT_EQ(JinglesPlaying(), 0) << "still playing after " << seconds << " s";
    }
    // Names of the listed screens that are active now.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (const char* s : kScreens)
            if (Find(std::string("Canvas/") + s).activeSelf()) out.push_back(s);
        return out;
    }
    using Names = std::vector<std::string>;
    DialogManager* manager = nullptr;
    AudioSource* jingles = nullptr;
};

}  // namespace

TEST_F(ScreenManagerTest, WakesAsTheSceneManagerAndFindsTheInactiveHud) {
    EXPECT_EQ(manager->m_GamplayUIController.Get(),
              Find("Canvas/Play/Hud").GetComponent<GamplayUIController>());
    EXPECT_EQ(manager->currentProgressScreenName(), ScreenName::Gameplay);
    EXPECT_EQ(ads.calls, (Names{"banner:top"}));
}

TEST_F(ScreenManagerTest, ZeroDelayShowsExactlyTheRequestedScreenOnTheNextFrame) {
    manager->ActivateScreen(ScreenName::Pause, 0);
    EXPECT_EQ(Shown(), (Names{"Menu", "Fail"})) << "the caller's frame must not see the switch";
    Frames(1);
    EXPECT_EQ(Shown(), (Names{"Pause"}));
    Frames(3);
    EXPECT_TRUE(Events().empty()) << "Pause is not a level-end screen";
    EXPECT_EQ(JinglesPlaying(), 0);
    EXPECT_EQ(ads.Count("interstitial"), 0);
}

TEST_F(ScreenManagerTest, PendingRequestsRunSideBySideAndTheLastToApplyWins) {
    SceneController::instance->currentLevel = 3;
    manager->ActivateScreen(ScreenName::LevelFail, 1.0f);
    manager->ActivateScreen(ScreenName::Gameplay, 0.0f);
    Frames(1);
    EXPECT_EQ(Shown(), (Names{"Play"}));
    Seconds(0.9f);
    EXPECT_EQ(Shown(), (Names{"Play"}));
    EXPECT_EQ(ads.Count("interstitial"), 0);
    // Step to the frame of the switch: the fail screen replaces gameplay, the jingle waits a frame.
    while (!Find("Canvas/Fail").activeSelf()) {
        ASSERT_LT(Time::time(), 1.5f);
        Frames(1);
    }
    EXPECT_EQ(Shown(), (Names{"Fail"}));
    EXPECT_EQ(ads.Count("interstitial"), 1) << "the interstitial comes with the switch";
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(JinglesPlaying(), 0);
    Frames(1);
    EXPECT_EQ(Events(), (Names{"dorvane3failed"}));
    ExpectJingleOf(kFailJingle);
    EXPECT_EQ(Events().size(), 1u) << "each switch logs its outcome once";
}

TEST_F(ScreenManagerTest, LevelEndScreensPlayTheirJingleAndLogTheOutcome) {
    struct Case {
        ScreenName screen;
        int level;
        float jingle;  // 0: none
        const char* event;
    };
    const Case cases[] = {
        {ScreenName::LevelComplete, 3, kCompleteJingle, "dorvane3completed"},
        {ScreenName::GameComplete, 9, kCompleteJingle, "dorvane9completed"},
        {ScreenName::TimesUp, 12, kTimesUpJingle, "dorvane12failed"},
        {ScreenName::LevelFail, 1, kFailJingle, "dorvane1failed"},
        {ScreenName::Gameplay, 1, 0, nullptr},
        {ScreenName::RateUs, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ScreenNameText(c.screen));
        analytics.events.clear();
        SceneController::instance->currentLevel = c.level;
        ads.calls.clear();
        manager->ActivateScreen(c.screen, 0);
        Frames(1);
        EXPECT_EQ(ads.Count("interstitial"), DialogManager::isLevelEnd(c.screen) ? 1 : 0);
        EXPECT_TRUE(Events().empty());
        EXPECT_EQ(JinglesPlaying(), 0);
        Frames(1);
        EXPECT_EQ(Events(), c.event ? Names{c.event} : Names{});
        if (c.jingle > 0)
            ExpectJingleOf(c.jingle);
        else
            EXPECT_EQ(JinglesPlaying(), 0);
    }
}

TEST_F(ScreenManagerTest, ARequestWithADelayWaitsWhileTheGameIsPaused) {
    Time::SetTimeScale(0.0f);
    manager->ActivateScreen(ScreenName::LevelComplete, 0.5f);
    Frames(100);
    EXPECT_EQ(Shown(), (Names{"Menu", "Fail"}));
    Time::SetTimeScale(1.0f);
    Seconds(0.6f);
    EXPECT_EQ(Shown(), (Names{"Complete"}));
}

TEST_F(ScreenManagerTest, AnUnlistedNameHidesEveryScreenAndFindsNoObject) {
    manager->ActivateScreen(ScreenName::RateUs, 0);
    Frames(1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(manager->GetScreenObject(ScreenName::RateUs), nullptr);
    manager->EnableScreen(ScreenName::RateUs);  // nothing to switch; must not fail
    manager->EnableScreen(ScreenName::Pause);
    EXPECT_EQ(Shown(), (Names{"Pause"}));
    manager->DisableScreen(ScreenName::Pause);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ScreenManagerTest, AScreenListedTwiceIsShownTwiceAndFoundFirst) {
    Object& second = world.CreateObject("SecondPause", &Find("Canvas"));
    second.SetActive(false);
    manager->Screens.push_back({ScreenName::Pause, Ref<Object>(&second)});
    manager->ActivateScreen(ScreenName::Pause, 0);
    Frames(1);
    EXPECT_EQ(Shown(), (Names{"Pause"}));
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(manager->GetScreenObject(ScreenName::Pause), &Find("Canvas/Pause"));
}

TEST_F(UiTest, AnEntryWithoutAnObjectIsReportedAndSkipped) {
    LogCapture log;
    Load(R"({ "objects": [ { "name": "Canvas", "components": [ { "type": "DialogManager", "Screens": [
        { "_ScreenName": "Pause", "ScreenObject": null },
        { "_ScreenName": "Gameplay", "ScreenObject": { "path": "Play" } } ] } ],
      "children": [ { "name": "Play", "active": false } ] } ] })");
    EXPECT_TRUE(log.Contains("Screens[0] (Pause) has no ScreenObject")) << "the line names the entry";
    DialogManager::instance->ActivateScreen(ScreenName::Gameplay, 0);
    Frames(1);
    EXPECT_TRUE(Find("Canvas/Play").activeSelf());
    EXPECT_EQ(DialogManager::instance->GetScreenObject(ScreenName::Pause), nullptr);
}

TEST(ScreenNameTest, LevelEndScreensAreExactlyTheFour) {
    for (int n = 0; n <= int(ScreenName::TaskSelection); ++n) {
        const ScreenName s = ScreenName(n);
        const bool expected = s == ScreenName::LevelComplete || s == ScreenName::GameComplete ||
                              s == ScreenName::TimesUp || s == ScreenName::LevelFail;
        EXPECT_EQ(DialogManager::isLevelEnd(s), expected) << ScreenNameText(s);
    }
}

TEST_F(UiTest, EachScenesManagerTakesTheSlotWhenItsSceneLoads) {
    Load(R"({ "objects": [ { "name": "A", "components": [ { "type": "DialogManager" } ] } ] })");
    DialogManager* first = DialogManager::instance.Get();
    Load(R"({ "objects": [ { "name": "B", "components": [ { "type": "DialogManager" } ] } ] })");
    EXPECT_EQ(DialogManager::instance.Get(), first) << "a live manager keeps the slot";
    world.ClearScene();
    Load(R"({ "objects": [ { "name": "C", "components": [ { "type": "DialogManager" } ] } ] })");
    ASSERT_NE(DialogManager::instance.Get(), nullptr);
    EXPECT_EQ(DialogManager::instance->GetObject().name(), "C");
}
