#pragma once
// DesktopAdService: the desktop stand-in for an ad network. Banners and interstitials are logged (at
// most one interstitial a minute is "shown"); a rewarded video is a placeholder that plays for a few
// seconds of real time and then rewards, unless the player closes it first. The UI reads its state to
// draw the placeholder card.
#include "engine/services/AdService.hpp"

namespace slipway {

class DesktopAdService : public AdService {
public:
    float rewardedSeconds = 5.0f;
    float interstitialGapSeconds = 60.0f;

    void Initialize(bool consent) override;
    void ShowBanner(BannerPosition position, BannerSize size) override;
    void ShowInterstitial() override;
    void ShowRewardedVideo(std::function<void()> onCompleted) override;
    void Tick(float unscaledDeltaTime) override;

    bool RewardedShowing() const { return bool(m_pending); }
    float RewardedSecondsLeft() const { return m_left; }
    // The player breaks the video off: no reward.
    void CloseRewarded();
    bool InterstitialShowing() const { return m_interstitialLeft > 0; }
    void CloseInterstitial() { m_interstitialLeft = 0; }
    int interstitialsShown = 0;

private:
    std::function<void()> m_pending;
    float m_left = 0;
    float m_clock = 0;
    float m_lastInterstitial = -1e9f;
    float m_interstitialLeft = 0;
};

}  // namespace slipway
