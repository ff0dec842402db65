#pragma once
// DesktopAdService: the desktop stand-in for an ad network. Banners are logged; an interstitial is a
// brief full-screen card (at most one a minute) that closes by itself or by its close button; a
// rewarded video is a placeholder that plays for a few seconds of real time and then rewards, unless
// the player closes it first. DesktopAdCards draws both cards from this state. With
// `rewardedAvailable` off it answers, as an ad network does when offline, that it has no video.
#include "engine/services/AdService.hpp"

namespace slipway {

class DesktopAdService : public AdService {
public:
    float rewardedSeconds = 5.0f;
    float interstitialSeconds = 3.0f;
    float interstitialGapSeconds = 60.0f;
    bool rewardedAvailable = true;

    void Initialize(bool consent) override;
    void ShowBanner(BannerPosition position, BannerSize size) override;
    void ShowInterstitial() override;
    void ShowRewardedVideo(std::function<void()> onCompleted) override;
    bool RewardedVideoAvailable() const override { return rewardedAvailable; }
    void Tick(float unscaledDeltaTime) override;

    bool RewardedShowing() const { return bool(m_pending); }
    float RewardedSecondsLeft() const { return m_left; }
    // The player breaks the video off: no reward.
    void CloseRewarded();
    bool InterstitialShowing() const { return m_interstitialLeft > 0; }
    float InterstitialSecondsLeft() const { return m_interstitialLeft; }
    void CloseInterstitial();
    int interstitialsShown = 0;

private:
    std::function<void()> m_pending;
    float m_left = 0;
    float m_clock = 0;
    float m_lastInterstitial = -1e9f;
    float m_interstitialLeft = 0;
};

}  // namespace slipway
