#include "engine/services/AdService.hpp"

#include "engine/core/EngineContext.hpp"
#include "engine/core/Log.hpp"

namespace slipway {
namespace {
// The service set with Use is part of an engine context.
struct AdsState : ContextState {
    AdService* service = nullptr;
};
AdService*& Service() {
    return CurrentContext().State<AdsState>().service;
}
}  // namespace

void Ads::Use(AdService* service) {
    Service() = service;
}
AdService* Ads::Current() {
    return Service();
}
void Ads::Initialize(bool consent) {
    if (AdService* ads = Service()) ads->Initialize(consent);
}
void Ads::ShowBanner(BannerPosition position, BannerSize size) {
    if (AdService* ads = Service()) ads->ShowBanner(position, size);
}
void Ads::ShowInterstitial() {
    if (AdService* ads = Service()) ads->ShowInterstitial();
}
bool Ads::ShowRewardedVideo(std::function<void()> onCompleted) {
    AdService* ads = Service();
    if (!ads || !ads->RewardedVideoAvailable()) {
        Log::Info("ads: no rewarded video available");
        return false;
    }
    ads->ShowRewardedVideo(std::move(onCompleted));
    return true;
}

}  // namespace slipway
