// The screen manager: exactly one listed screen after the delay, requests on game time, and the
// interstitial, jingle and analytics steps of the level-end screens one frame after the switch.
#include "UiTestSupport.hpp"
#include "game/flow/SceneController.hpp"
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
  { "name": "Services", "components": [ { "type": "AnalyticsInitialization" }, { "type": "GamePlaySoundManager" } ] },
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

// Child names under Canvas, in the order of the manager's Screens list. Shown walks this array, so
// its result follows list order whatever order the screens were switched in.
const char* kScreens[] = {"Menu", "Play", "Pause", "Fail", "Complete", "GameDone", "TimesUp"};

struct ScreenManagerTest : UiTest {
    void SetUp() override {
        UiTest::SetUp();
        Load(kScene);
        manager = DialogManager::instance.Get();
        ASSERT_NE(manager, nullptr);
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
};

}  // namespace

TEST_F(ScreenManagerTest, WakesAsTheSceneManagerAndFindsTheInactiveHud) {
    // The HUD controller sits below the inactive Play screen, so the manager's search has to
    // include inactive objects.
    EXPECT_EQ(manager->m_GamplayUIController.Get(),
              Find("Canvas/Play/Hud").GetComponent<GamplayUIController>());
    EXPECT_EQ(manager->currentProgressScreenName(), ScreenName::Gameplay);
    // Compares the whole call list, so waking asks for one top banner and nothing else, in
    // particular no interstitial.
    EXPECT_EQ(ads.calls, (Names{"banner:top"}));
}

TEST_F(ScreenManagerTest, ZeroDelayShowsExactlyTheRequestedScreenOnTheNextFrame) {
    manager->ActivateScreen(ScreenName::Pause, 0);
    EXPECT_EQ(Shown(), (Names{"Menu", "Fail"})) << "the caller's frame must not see the switch";
    Frames(1);
    EXPECT_EQ(Shown(), (Names{"Pause"}));
    EXPECT_TRUE(Calls().empty()) << "Pause is not a level-end screen";
    Frames(3);
    EXPECT_TRUE(Calls().empty());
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
    EXPECT_TRUE(Calls().empty());
    Frames(1);
    EXPECT_EQ(Calls(), (Names{"SetLevelFailSound", "LogEvent:dorvane3failed"}));
    Frames(5);
    EXPECT_EQ(Calls().size(), 2u) << "each switch plays its jingle once";
}

TEST_F(ScreenManagerTest, LevelEndScreensPlayTheirJingleAndLogTheOutcome) {
    struct Case {
        ScreenName screen;
        int level;
        Names calls;
    };
    const Case cases[] = {
        {ScreenName::LevelComplete, 3, {"SetLevelCompleteSound", "LogEvent:dorvane3completed"}},
        {ScreenName::GameComplete, 9, {"SetLevelCompleteSound", "LogEvent:dorvane9completed"}},
        {ScreenName::TimesUp, 12, {"SetTimesUpSound", "LogEvent:dorvane12failed"}},
        {ScreenName::LevelFail, 1, {"SetLevelFailSound", "LogEvent:dorvane1failed"}},
        {ScreenName::Gameplay, 1, {}},
        {ScreenName::RateUs, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ScreenNameText(c.screen));
        Calls().clear();
        SceneController::instance->currentLevel = c.level;
        ads.calls.clear();
        manager->ActivateScreen(c.screen, 0);
        Frames(1);
        EXPECT_EQ(ads.Count("interstitial"), DialogManager::isLevelEnd(c.screen) ? 1 : 0);
        EXPECT_TRUE(Calls().empty());
        Frames(1);
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(ScreenManagerTest, ARequestWithADelayWaitsWhileTheGameIsPaused) {
    Time::SetTimeScale(0.0f);
    manager->ActivateScreen(ScreenName::LevelComplete, 0.5f);
    // A hundred frames of 0.02 s make two seconds of unscaled time, four times the delay, so a
    // timer that ignored the time scale would have fired. Seconds can't be used here: it waits for
    // game time, which stands still, and would never return.
    Frames(100);
    EXPECT_EQ(Shown(), (Names{"Menu", "Fail"}));
    Time::SetTimeScale(1.0f);
    Seconds(0.6f);
    EXPECT_EQ(Shown(), (Names{"Complete"}));
}

TEST_F(ScreenManagerTest, AnUnlistedNameHidesEveryScreenAndFindsNoObject) {
    // The switch hides the listed screens even though none matches the name, so Menu and Fail go
    // off and nothing takes their place.
    manager->ActivateScreen(ScreenName::RateUs, 0);
    Frames(1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(manager->GetScreenObject(ScreenName::RateUs), nullptr);
    manager->EnableScreen(ScreenName::RateUs);  // nothing to switch; must not fail
    // EnableScreen and DisableScreen act within the call, unlike ActivateScreen, so no frame is
    // stepped before the checks.
    manager->EnableScreen(ScreenName::Pause);
    EXPECT_EQ(Shown(), (Names{"Pause"}));
    manager->DisableScreen(ScreenName::Pause);
    EXPECT_TRUE(Shown().empty());
}

// The switch applies to each entry with the requested name, while GetScreenObject stops at the
// first match.
TEST_F(ScreenManagerTest, AScreenListedTwiceIsShownTwiceAndFoundFirst) {
    Object& second = world.CreateObject("SecondPause", &Find("Canvas"));
    // Switched off first, so that finding it active later proves the manager turned it on. It is
    // not in kScreens, so Shown doesn't report it and it needs a check of its own.
    second.SetActive(false);
    manager->Screens.push_back({ScreenName::Pause, Ref<Object>(&second)});
    manager->ActivateScreen(ScreenName::Pause, 0);
    Frames(1);
    EXPECT_EQ(Shown(), (Names{"Pause"}));
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(manager->GetScreenObject(ScreenName::Pause), &Find("Canvas/Pause"));
}

TEST(ScreenNameTest, LevelEndScreensAreExactlyTheFour) {
    // Visits the enumerators by number, from 0 to TaskSelection. A screen name placed after
    // TaskSelection would not be covered unless this bound moves with it.
    for (int n = 0; n <= int(ScreenName::TaskSelection); ++n) {
        const ScreenName s = ScreenName(n);
        const bool expected = s == ScreenName::LevelComplete || s == ScreenName::GameComplete ||
                              s == ScreenName::TimesUp || s == ScreenName::LevelFail;
        EXPECT_EQ(DialogManager::isLevelEnd(s), expected) << ScreenNameText(s);
    }
}

TEST_F(UiTest, EachScenesManagerTakesTheSlotWhenItsSceneLoads) {
    Load(R"({ "objects": [ { "name": "A", "components": [ { "type": "DialogManager" } ] } ] })");
    // Kept for comparison with the slot, and not used again once the scene has been cleared.
    DialogManager* first = DialogManager::instance.Get();
    Load(R"({ "objects": [ { "name": "B", "components": [ { "type": "DialogManager" } ] } ] })");
    EXPECT_EQ(DialogManager::instance.Get(), first) << "a live manager keeps the slot";
    // Removes both A and B, which frees the slot. Without this step C would be turned away just as
    // B was.
    world.ClearScene();
    Load(R"({ "objects": [ { "name": "C", "components": [ { "type": "DialogManager" } ] } ] })");
    ASSERT_NE(DialogManager::instance.Get(), nullptr);
    EXPECT_EQ(DialogManager::instance->GetObject().name(), "C");
}
