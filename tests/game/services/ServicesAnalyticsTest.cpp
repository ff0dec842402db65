// Analytics: the component started by the splash survives every scene, sends nothing until the
// service's dependency check has answered Available, and reports a level's start, completion and
// failures as "dorvane" + level + outcome.
#include "MenuTestSupport.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/services/AnalyticsInitialization.hpp"
#include "game/ui/DialogManager.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::menutest;

namespace {

struct ServicesAnalyticsTest : MenuTest {
    // The splash with consent already given, as on every launch after the first.
    void Launch() {
        Prefs::SetInt(PrefKeys::isUserConsent, 1);
        LoadScene(0);
        component = AnalyticsInitialization::instance.Get();
        ASSERT_NE(component, nullptr);
    }
    AnalyticsInitialization* component = nullptr;
};

}  // namespace

TEST_F(ServicesAnalyticsTest, EventsBeforeTheCheckHasAnsweredAreDroppedNotKept) {
    Launch();
    EXPECT_EQ(analytics.checks, 1);
    component->LogEvent("dorvane1started");
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_FALSE(analytics.collectionEnabled);

    Frames(1);  // the answer arrives on the main thread
    EXPECT_TRUE(AnalyticsInitialization::analyticsInitialized);
    EXPECT_TRUE(analytics.collectionEnabled);
    EXPECT_TRUE(analytics.events.empty()) << "nothing is sent later";
    LogCapture log;
    component->LogEvent("dorvane1completed");
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"dorvane1completed"}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "dorvane1completed");
}

TEST_F(ServicesAnalyticsTest, ACheckThatFailsOrNeverAnswersTurnsEventsOff) {
    struct Case {
        bool answer;
        DependencyStatus status;
        const char* logged;  // null: nothing logged
    };
    const Case cases[] = {
        {true, DependencyStatus::UnavailableMissing,
         "Could not resolve all analytics dependencies: UnavailableMissing"},
        {true, DependencyStatus::UnavailableUpdateRequired,
         "Could not resolve all analytics dependencies: UnavailableUpdateRequired"},
        {false, DependencyStatus::Available, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DependencyStatusName(c.status));
        analytics = RecordingAnalytics{};
        analytics.answer = c.answer;
        analytics.status = c.status;
        NewLaunch();
        LogCapture log;
        Launch();
        Frames(3);
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1u);
            EXPECT_EQ(component->dependencyStatus, c.status);
        }
        component->LogEvent("dorvane2started");
        EXPECT_TRUE(analytics.events.empty());
        EXPECT_FALSE(analytics.collectionEnabled);
        EXPECT_FALSE(AnalyticsInitialization::analyticsInitialized);
    }
}

TEST_F(ServicesAnalyticsTest, ALevelsStartCompletionAndFailuresAreReportedThroughEveryScene) {
    Launch();
    Frames(1);
    Object& services = component->GetObject();
    ASSERT_NE(Controller(), nullptr);
    Controller()->currentLevel = 3;
    scenes->LoadScene(4);
    Frames(2);
    ASSERT_EQ(Scene(), 4);
    EXPECT_EQ(AnalyticsInitialization::instance.Get(), component) << "the splash's component lives on";
    EXPECT_TRUE(world().IsSurvivor(services));
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"dorvane3started"}));

    WireScreenActions(world());
    DialogManager::instance->ActivateScreen(ScreenName::LevelComplete, 0.0f);
    Frames(2);
    DialogManager::instance->ActivateScreen(ScreenName::TimesUpRewardedVideo, 0.0f);
    Frames(1);
    Click("Canvas/TimesUpRewardedVideoScreen/CloseButton");  // the player declines the extra time
    Frames(2);
    DialogManager::instance->ActivateScreen(ScreenName::LevelFail, 0.0f);
    Frames(2);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"dorvane3started", "dorvane3completed",
                                                          "dorvane3failed", "dorvane3failed"}));
}
