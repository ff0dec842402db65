#pragma once
// RecordingAdService: a deterministic advertising adapter for tests and headless runs. It records
// every call; a rewarded video completes, is declined, never answers or is not available, as chosen. A
// completion is delivered on the main thread at the start of the next frame, as a real service would.
#include <functional>
#include <string>
#include <vector>

#include "engine/services/AdService.hpp"

namespace slipway {

class RecordingAdService : public AdService {
public:
    // Unavailable: the service says it has no video, so it is never asked to show one.
    enum class Rewarded { Complete, Decline, NeverAnswer, Unavailable };
    Rewarded rewarded = Rewarded::Complete;

    void Initialize(bool consent) override;
    void ShowBanner(BannerPosition position, BannerSize size) override;
    void ShowInterstitial() override;
    void ShowRewardedVideo(std::function<void()> onCompleted) override;
    bool RewardedVideoAvailable() const override { return rewarded != Rewarded::Unavailable; }

    // "initialize:true", "banner:top", "interstitial", "rewarded:complete" ... in call order.
    std::vector<std::string> calls;
    int Count(const std::string& call) const;
    bool initialized = false;
    bool consent = false;
};

}  // namespace slipway
