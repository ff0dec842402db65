// Services: answers arrive on the main thread in a later frame; a service without a rewarded video is
// not asked for one; addresses are checked before opening; the desktop analytics file holds one JSON
// line per event; the desktop ad cards are real UI that comes and goes with the ads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/services/DesktopAdCards.hpp"
#include "engine/services/DesktopAdService.hpp"
#include "engine/services/JsonLinesAnalytics.hpp"
#include "engine/services/MainThreadQueue.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "engine/services/RecordingAnalytics.hpp"
#include "engine/services/ServicesSystem.hpp"
#include "engine/services/UrlOpener.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"

using namespace slipway;

TEST(Services, RewardedVideoOutcomesAndMainThreadDelivery) {
    World world;
    // The result is not needed here: the call is made so that this world has the services system
    // before its frames run.
    ServicesSystem::For(world);
    RecordingAdService ads;
    Ads::Use(&ads);
    int rewards = 0;
    const RecordingAdService::Rewarded outcomes[] = {RecordingAdService::Rewarded::Complete,
                                                     RecordingAdService::Rewarded::Decline,
                                                     RecordingAdService::Rewarded::NeverAnswer};
    // All three requests are made before any frame runs. Only the Complete one may pay out, so the
    // count after the frames is 1.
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
    // Ads is static and was given the address of a local object, so it must let go of it before
    // the test ends.
    Ads::Use(nullptr);
    Ads::ShowRewardedVideo([&] { ++rewards; });  // no service: nothing, ever
    world.RunFrame(0.016f);
    EXPECT_EQ(rewards, 1);
}

TEST(Services, AnalyticsCheckAnswersLaterAndTheDesktopFileHasOneLinePerEvent) {
    World world;
    ServicesSystem::For(world);
    RecordingAnalytics rec;
    // The status differs from the starting value of got, so the check right after the call proves
    // that the callback has not run yet.
    rec.status = DependencyStatus::UnavailableMissing;
    DependencyStatus got = DependencyStatus::Available;
    rec.CheckAndFixDependencies([&](DependencyStatus s) { got = s; });
    EXPECT_EQ(got, DependencyStatus::Available);
    world.RunFrame(0.016f);
    EXPECT_EQ(got, DependencyStatus::UnavailableMissing);

    // mkdtemp writes the final name over the X characters, so it needs a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/slipway-analytics-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    JsonLinesAnalytics desk(dir + "/analytics.jsonl");
    bool answered = false;
    desk.CheckAndFixDependencies([&](DependencyStatus s) {
        answered = true;
        EXPECT_EQ(s, DependencyStatus::Available);
    });
    // The answer may take real time, not just frames. Each round runs a frame to deliver it and
    // then sleeps 2 ms, which allows at least a second before giving up.
    for (int i = 0; i < 500 && !answered; ++i) {
        world.RunFrame(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(answered);
    desk.LogEvent("dropped-before-enabled");
    desk.SetCollectionEnabled(true);
    desk.LogEvent("dorvane1started");
    // A quote and a backslash have to be escaped in the file, or parsing the line below would
    // fail.
    desk.LogEvent("quote\"and\\slash");
    // The file is read while desk is still alive, so each event must already be in it without
    // waiting for desk to be destroyed.
    std::ifstream in(dir + "/analytics.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        EXPECT_TRUE(j["time"].is_number());
        names.push_back(j["name"].get<std::string>());
    }
    // Comparing the whole list checks the order as well, and that the event logged before
    // collection was enabled left no line.
    EXPECT_EQ(names, (std::vector<std::string>{"dorvane1started", "quote\"and\\slash"}));
    std::filesystem::remove_all(dir);
}

TEST(Services, OnlyWebAddressesReachTheOpener) {
    std::vector<std::string> opened;
    UrlOpener::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const char* refused[] = {"file:///etc/passwd",
                             "javascript:alert(1)",
                             "https://",
                             "http:///path",
                             "https://example.org/a b",
                             "https://example.org/\n--help",
                             "ftp://example.org",
                             "-https://x",
                             ""};
    LogCapture log;
    for (const char* url : refused) EXPECT_FALSE(UrlOpener::Open(url)) << url;
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains("refused"));
    EXPECT_TRUE(UrlOpener::Open("https://example.org/privacy?x=1&y=2"));
    EXPECT_TRUE(UrlOpener::Open("http://example.org"));
    EXPECT_EQ(opened.size(), 2u);
    UrlOpener::SetLauncher(nullptr);
}

TEST(Services, TheOpenerIsNotWaitedForAndIsReapedLater) {
    // A stand-in opener that takes a second and then fails, as a desktop without a browser would.
    char tmpl[] = "/tmp/slipway-opener-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string program = dir + "/slow-opener";
    std::ofstream(program) << "#!/bin/sh\nsleep 1\nexit 3\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    UrlOpener::SetProgram(program);
    LogCapture log;
    World world;
    ServicesSystem::For(world);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(UrlOpener::Open("https://example.org/store"));
    world.RunFrame(1.0f / 60.0f);  // the frame reaps without waiting either
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(UrlOpener::ReapFinished(), 1u);
    while (UrlOpener::ReapFinished() > 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        world.RunFrame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(UrlOpener::ReapFinished(), 0u);
    EXPECT_TRUE(log.Contains("the desktop's opener failed for https://example.org/store (exit code 3)"));
    // A program that cannot be started is said at once.
    UrlOpener::SetProgram(dir + "/no-such-opener");
    EXPECT_FALSE(UrlOpener::Open("https://example.org/store"));
    EXPECT_TRUE(log.Contains("could not be started"));
    UrlOpener::SetProgram("");
    std::filesystem::remove_all(dir);
}

TEST(Services, DesktopPlaceholderRewardsOnlyWhenWatchedToTheEnd) {
    World world;
    ServicesSystem::For(world);
    DesktopAdService desk;
    desk.showCards = true;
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

TEST(Services, ARewardedVideoIsAskedForOnlyWhenTheServiceHasOne) {
    World world;
    ServicesSystem::For(world);
    RecordingAdService recording;
    DesktopAdService desk;
    desk.showCards = true;
    desk.rewardedSeconds = 0.1f;
    struct Case {
        const char* name;
        AdService* service;
        RecordingAdService::Rewarded answer;
        bool deskHasVideo;
        bool offered;
        int rewards;
    };
    const Case cases[] = {
        {"no service", nullptr, RecordingAdService::Rewarded::Complete, true, false, 0},
        {"recording, complete", &recording, RecordingAdService::Rewarded::Complete, true, true, 1},
        {"recording, unavailable", &recording, RecordingAdService::Rewarded::Unavailable, true, false, 0},
        {"desktop", &desk, RecordingAdService::Rewarded::Complete, true, true, 1},
        {"desktop, offline", &desk, RecordingAdService::Rewarded::Complete, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording = RecordingAdService{};
        recording.rewarded = c.answer;
        desk.rewardedAvailable = c.deskHasVideo;
        Ads::Use(c.service);
        int rewards = 0;
        EXPECT_EQ(Ads::ShowRewardedVideo([&] { ++rewards; }), c.offered);
        for (int i = 0; i < 20; ++i) world.RunFrame(0.02f);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_FALSE(desk.RewardedShowing());
        EXPECT_TRUE(recording.calls.size() == size_t(c.service == &recording && c.offered ? 1 : 0))
            << "a service that has no video is not asked to show one";
    }
    Ads::Use(nullptr);
}

TEST(Services, DesktopAdCardsCoverTheScreenWhileTheirAdsPlayAndCloseFromTheirButtons) {
    World world;
    ServicesSystem& services = ServicesSystem::For(world);
    ui::EventSystem& events = ui::EventSystem::For(world);
    DesktopAdService desk;
    desk.showCards = true;
    desk.rewardedSeconds = 2.0f;
    desk.interstitialGapSeconds = 0.0f;
    Ads::Use(&desk);
    auto frames = [&](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) world.RunFrame(0.02f);
    };
    auto countdown = [&] {
        Object* card = services.AdCards().Shown();
        Object* label = card ? card->Find("Panel/Countdown") : nullptr;
        return label ? label->GetComponent<ui::Text>()->text : std::string("<no card>");
    };
    auto close = [&] {
        Object* card = services.AdCards().Shown();
        Object* button = card ? card->Find("Panel/CloseButton") : nullptr;
        return button && events.Click(*button);
    };

    // An interstitial: over everything, kept across a scene change, closed by its button.
    Ads::ShowInterstitial();
    frames(0.02f);
    Object* card = services.AdCards().Shown();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), DesktopAdCards::kInterstitialName);
    Object* top = events.Raycast(ui::Canvas::ScreenSize() * 0.5f);
    EXPECT_TRUE(top && (top == card || top->IsChildOf(*card))) << "the card takes presses meant for the game";
    EXPECT_EQ(countdown(), "Closes in 3 s");
    world.ClearScene();
    EXPECT_EQ(services.AdCards().Shown(), card) << "a scene load does not take the card away";
    EXPECT_TRUE(close());
    frames(0.02f);
    EXPECT_FALSE(desk.InterstitialShowing());
    EXPECT_EQ(services.AdCards().Shown(), nullptr);
    EXPECT_EQ(events.Raycast(ui::Canvas::ScreenSize() * 0.5f), nullptr);

    // Left alone it goes by itself.
    Ads::ShowInterstitial();
    frames(3.1f);
    EXPECT_EQ(services.AdCards().Shown(), nullptr);

    // A rewarded video broken off by the close button rewards nothing.
    int rewards = 0;
    Ads::ShowRewardedVideo([&] { ++rewards; });
    frames(0.5f);
    ASSERT_NE(services.AdCards().Shown(), nullptr);
    EXPECT_EQ(services.AdCards().Shown()->name(), DesktopAdCards::kRewardedName);
    EXPECT_EQ(countdown(), "Reward in 2 s");
    EXPECT_TRUE(close());
    frames(3.0f);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(services.AdCards().Shown(), nullptr);

    // Watched to the end: one reward, and the card goes.
    Ads::ShowRewardedVideo([&] { ++rewards; });
    frames(1.5f);
    EXPECT_EQ(countdown(), "Reward in 1 s");
    frames(1.0f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(services.AdCards().Shown(), nullptr);
    frames(1.0f);
    EXPECT_EQ(rewards, 1);
    Ads::Use(nullptr);
}

TEST(Services, ByDefaultTheDesktopFillsNoInterstitialAndAnAcceptedRewardShowsAShortBonusCard) {
    World world;
    ServicesSystem& services = ServicesSystem::For(world);
    ui::EventSystem& events = ui::EventSystem::For(world);
    DesktopAdService desk;
    Ads::Use(&desk);
    auto frames = [&](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) world.RunFrame(0.02f);
    };

    // Asked for as often as the game asks; nothing comes up and nothing is counted as shown.
    LogCapture log;
    for (int i = 0; i < 3; ++i) Ads::ShowInterstitial();
    frames(0.1f);
    EXPECT_EQ(desk.interstitialRequests, 3);
    EXPECT_EQ(desk.interstitialsShown, 0);
    EXPECT_FALSE(desk.InterstitialShowing());
    EXPECT_EQ(services.AdCards().Shown(), nullptr);
    EXPECT_EQ(log.Count("ads: interstitial requested; no fill"), 3u);

    // An accepted reward: the BONUS card, honest about having no video, and the reward by itself...
    int rewards = 0;
    ASSERT_TRUE(Ads::ShowRewardedVideo([&] { ++rewards; }));
    frames(0.1f);
    Object* card = services.AdCards().Shown();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), DesktopAdCards::kBonusName);
    EXPECT_EQ(card->Find("Panel/Title")->GetComponent<ui::Text>()->text, "BONUS");
    EXPECT_NE(card->Find("Panel/Message")->GetComponent<ui::Text>()->text.find("No video"),
              std::string::npos);
    frames(desk.bonusSeconds);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(services.AdCards().Shown(), nullptr);

    // ...or at once from its button, exactly once.
    ASSERT_TRUE(Ads::ShowRewardedVideo([&] { ++rewards; }));
    frames(0.1f);
    Object* ok = services.AdCards().Shown()->Find(std::string("Panel/") + DesktopAdCards::kCloseButtonName);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(events.Click(*ok));
    frames(0.1f);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(services.AdCards().Shown(), nullptr);
    frames(desk.bonusSeconds + 0.5f);
    EXPECT_EQ(rewards, 2);
    Ads::Use(nullptr);
}
