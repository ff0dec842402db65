#include "engine/services/RecordingAdService.hpp"

#include <algorithm>

#include "engine/services/MainThreadQueue.hpp"

namespace slipway {

void RecordingAdService::Initialize(bool c) {
    initialized = true;
    consent = c;
    calls.push_back(c ? "initialize:true" : "initialize:false");
}

void RecordingAdService::ShowBanner(BannerPosition position, BannerSize) {
    calls.push_back(position == BannerPosition::Top ? "banner:top" : "banner:bottom");
}

void RecordingAdService::ShowInterstitial() {
    calls.push_back("interstitial");
}

void RecordingAdService::ShowRewardedVideo(std::function<void()> onCompleted) {
    switch (rewarded) {
        case Rewarded::Complete:
            calls.push_back("rewarded:complete");
            // Posted and not called here, so the caller returns before its reward arrives; an
            // empty callback is recorded but not queued.
            if (onCompleted) MainThreadQueue::Post(std::move(onCompleted));
            break;
        case Rewarded::Decline:
            calls.push_back("rewarded:decline");
            break;
        case Rewarded::NeverAnswer:
            // The callback is dropped as with a decline; only the recorded string differs.
            calls.push_back("rewarded:pending");
            break;
        case Rewarded::Unavailable:
            // Not reached through Ads, which asks first; a direct caller gets nothing.
            calls.push_back("rewarded:unavailable");
            break;
    }
}

// Matches whole strings, so "banner" does not count "banner:top".
int RecordingAdService::Count(const std::string& call) const {
    return int(std::count(calls.begin(), calls.end(), call));
}

}  // namespace slipway
