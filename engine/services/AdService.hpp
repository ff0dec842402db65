#pragma once
// AdService: the advertising service the game talks to: initialise with consent, a top banner,
// interstitials and rewarded videos. `Ads` is the static facade game code calls; with no service set,
// every call is a no-op, no rewarded video is available and no reward is ever granted.
#include <functional>
#include <string>

namespace slipway {

enum class BannerPosition { Top, Bottom };
enum class BannerSize { Smart, Standard };

class AdService {
public:
    virtual ~AdService() = default;
    virtual void Initialize(bool consent) = 0;
    virtual void ShowBanner(BannerPosition position, BannerSize size) = 0;
    virtual void ShowInterstitial() = 0;
    // `onCompleted` runs once, on the main thread, only if the video was watched to the end.
    virtual void ShowRewardedVideo(std::function<void()> onCompleted) = 0;
    // Whether a rewarded video can be offered now (one is loaded; the network is reachable). A service
    // that says no is not asked to show one.
    virtual bool RewardedVideoAvailable() const { return true; }
    // Advanced once per frame with the unscaled frame time (placeholders that play for a while).
    virtual void Tick(float /*unscaledDeltaTime*/) {}
};

class Ads {
public:
    static void Use(AdService* service);
    static AdService* Current();
    static void Initialize(bool consent);
    static void ShowBanner(BannerPosition position = BannerPosition::Top,
                           BannerSize size = BannerSize::Smart);
    static void ShowInterstitial();
    // False when no video can be offered (no service, or it has none): the callback will never run and
    // the caller may tell the player. True when the service took the request; the callback then runs
    // only if the video is watched to the end.
    static bool ShowRewardedVideo(std::function<void()> onCompleted);
};

}  // namespace slipway
