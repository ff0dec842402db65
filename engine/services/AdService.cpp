#include "engine/services/AdService.hpp"

#include "engine/core/Log.hpp"

namespace slipway {
namespace {
AdService* g_ads = nullptr;
}

void Ads::Use(AdService* service) {
    g_ads = service;
}
AdService* Ads::Current() {
    return g_ads;
}
void Ads::Initialize(bool consent) {
    if (g_ads) g_ads->Initialize(consent);
}
void Ads::ShowBanner(BannerPosition position, BannerSize size) {
    if (g_ads) g_ads->ShowBanner(position, size);
}
void Ads::ShowInterstitial() {
    if (g_ads) g_ads->ShowInterstitial();
}
bool Ads::ShowRewardedVideo(std::function<void()> onCompleted) {
    if (!g_ads || !g_ads->RewardedVideoAvailable()) {
        Log::Info("ads: no rewarded video available");
        return false;
    }
    g_ads->ShowRewardedVideo(std::move(onCompleted));
    return true;
}

}  // namespace slipway
