// The static facades game code calls read the current engine context: what one context is told, another
// does not see, and the first still has when it is current again.
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Content.hpp"
#include "engine/services/AdService.hpp"
#include "engine/services/AnalyticsService.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/Canvas.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;

namespace {
struct SilentAds : AdService {
    void Initialize(bool) override {}
    void ShowBanner(BannerPosition, BannerSize) override {}
    void ShowInterstitial() override {}
    void ShowRewardedVideo(std::function<void()>) override {}
};
struct SilentAnalytics : AnalyticsService {
    void CheckAndFixDependencies(std::function<void(DependencyStatus)>) override {}
    void SetCollectionEnabled(bool) override {}
    void LogEvent(std::string_view) override {}
};
}  // namespace

TEST(EngineContextFacades, EachContextKeepsItsOwnInputSettingsContentServicesCanvasAndAudio) {
    test::ScopedEngineContext first;
    EngineContext& a = first.Context();
    SilentAds ads;
    SilentAnalytics analytics;
    AudioDevice device;
    Input::SetVirtualAxis("Horizontal", 0.5f);
    Prefs::SetInt("LevelsUnlocked", 4);
    Content::SetRoot("/somewhere/else");
    Ads::Use(&ads);
    Analytics::Use(&analytics);
    ui::Canvas::SetScreenSize({640.0f, 480.0f});
    AudioDevice::SetCurrent(&device);
    World world;

    {
        test::ScopedEngineContext second;
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
        EXPECT_FALSE(Prefs::HasKey("LevelsUnlocked"));
        EXPECT_EQ(Content::Root(), "content");
        EXPECT_EQ(Ads::Current(), nullptr);
        EXPECT_EQ(Analytics::Current(), nullptr);
        EXPECT_EQ(ui::Canvas::ScreenSize(), ui::Canvas::kDefaultReferenceResolution);
        EXPECT_NE(&AudioDevice::Current(), &device);
        EXPECT_EQ(World::CurrentOrNull(), nullptr);
        Prefs::SetInt("LevelsUnlocked", 9);
        EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 9);
    }

    EXPECT_EQ(GetCurrentContext(), &a);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 4);
    EXPECT_EQ(Content::Root(), "/somewhere/else");
    EXPECT_EQ(Ads::Current(), &ads);
    EXPECT_EQ(Analytics::Current(), &analytics);
    EXPECT_EQ(ui::Canvas::ScreenSize(), (Vec2{640.0f, 480.0f}));
    EXPECT_EQ(&AudioDevice::Current(), &device);
    EXPECT_EQ(&World::Current(), &world);
    AudioDevice::SetCurrent(nullptr);
}
