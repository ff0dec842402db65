// Services: answers arrive on the main thread in a later frame; addresses are checked before opening;
// the desktop analytics file holds one JSON line per event.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/services/DesktopAdService.hpp"
#include "engine/services/JsonLinesAnalytics.hpp"
#include "engine/services/MainThreadQueue.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "engine/services/RecordingAnalytics.hpp"
#include "engine/services/ServicesSystem.hpp"
#include "engine/services/UrlOpener.hpp"

using namespace slipway;

TEST(Services, RewardedVideoOutcomesAndMainThreadDelivery) {
    World world;
    ServicesSystem::For(world);
    RecordingAdService ads;
    Ads::Use(&ads);
    int rewards = 0;
    const RecordingAdService::Rewarded outcomes[] = {RecordingAdService::Rewarded::Complete,
                                                     RecordingAdService::Rewarded::Decline,
                                                     RecordingAdService::Rewarded::NeverAnswer};
    for (auto outcome : outcomes) {
        ads.rewarded = outcome;
        Ads::ShowRewardedVideo([&] { ++rewards; });
    }
    EXPECT_EQ(rewards, 0);  // never inside the call
    world.RunFrame(0.016f);
    world.RunFrame(0.016f);
    EXPECT_EQ(rewards, 1);
    Ads::Initialize(true);
    Ads::ShowBanner();
    EXPECT_EQ(ads.calls.back(), "banner:top");
    EXPECT_TRUE(ads.consent);
    Ads::Use(nullptr);
    Ads::ShowRewardedVideo([&] { ++rewards; });  // no service: nothing, ever
    world.RunFrame(0.016f);
    EXPECT_EQ(rewards, 1);
}

TEST(Services, AnalyticsCheckAnswersLaterAndTheDesktopFileHasOneLinePerEvent) {
    World world;
    ServicesSystem::For(world);
    RecordingAnalytics rec;
    rec.status = DependencyStatus::UnavailableMissing;
    DependencyStatus got = DependencyStatus::Available;
    rec.CheckAndFixDependencies([&](DependencyStatus s) { got = s; });
    EXPECT_EQ(got, DependencyStatus::Available);
    world.RunFrame(0.016f);
    EXPECT_EQ(got, DependencyStatus::UnavailableMissing);

    char tmpl[] = "/tmp/slipway-analytics-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    JsonLinesAnalytics desk(dir + "/analytics.jsonl");
    bool answered = false;
    desk.CheckAndFixDependencies([&](DependencyStatus s) {
        answered = true;
        EXPECT_EQ(s, DependencyStatus::Available);
    });
    for (int i = 0; i < 500 && !answered; ++i) {
        world.RunFrame(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(answered);
    desk.LogEvent("dropped-before-enabled");
    desk.SetCollectionEnabled(true);
    desk.LogEvent("dorvane1started");
    desk.LogEvent("quote\"and\\slash");
    std::ifstream in(dir + "/analytics.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        EXPECT_TRUE(j["time"].is_number());
        names.push_back(j["name"].get<std::string>());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"dorvane1started", "quote\"and\\slash"}));
    std::filesystem::remove_all(dir);
}

TEST(Services, OnlyWebAddressesReachTheOpener) {
    std::vector<std::string> opened;
    UrlOpener::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "https://", "http:///path",
                             "https://example.org/a b", "https://example.org/\n--help", "ftp://example.org",
                             "-https://x", ""};
    LogCapture log;
    for (const char* url : refused) EXPECT_FALSE(UrlOpener::Open(url)) << url;
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains("refused"));
    EXPECT_TRUE(UrlOpener::Open("https://example.org/privacy?x=1&y=2"));
    EXPECT_TRUE(UrlOpener::Open("http://example.org"));
    EXPECT_EQ(opened.size(), 2u);
    UrlOpener::SetLauncher(nullptr);
}

TEST(Services, DesktopPlaceholderRewardsOnlyWhenWatchedToTheEnd) {
    World world;
    ServicesSystem::For(world);
    DesktopAdService desk;
    desk.rewardedSeconds = 1.0f;
    Ads::Use(&desk);
    int rewards = 0;
    Ads::ShowRewardedVideo([&] { ++rewards; });
    for (int i = 0; i < 30; ++i) world.RunFrame(0.02f);  // 0.6 s
    EXPECT_TRUE(desk.RewardedShowing());
    desk.CloseRewarded();
    for (int i = 0; i < 60; ++i) world.RunFrame(0.02f);
    EXPECT_EQ(rewards, 0);
    Ads::ShowRewardedVideo([&] { ++rewards; });
    for (int i = 0; i < 60; ++i) world.RunFrame(0.02f);
    EXPECT_EQ(rewards, 1);
    Ads::ShowInterstitial();
    Ads::ShowInterstitial();  // within the minute
    EXPECT_EQ(desk.interstitialsShown, 1);
    Ads::Use(nullptr);
}
