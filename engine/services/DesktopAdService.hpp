#pragma once
// DesktopAdService: the desktop stand-in for an ad network. A desktop player has no ad network, so by
// default it answers as one with nothing to show: banners and interstitials are logged and come back
// "no fill" (the game goes on at once), and a rewarded offer the player accepts shows a short BONUS card
// that says plainly there is no video and grants the reward when it closes (by itself or by its button).
//
// With `showCards` on (`--ads cards`, for trying the game's ad moments) it shows stand-in cards instead:
// an interstitial is a brief full-screen card (at most one a minute) that closes by itself or by its
// close button; a rewarded video is a placeholder that plays for a few seconds of real time and then
// rewards, unless the player closes it first. DesktopAdCards draws the cards from this state. With
// `rewardedAvailable` off it answers, as an ad network does when offline, that it has no video.
#include "engine/services/AdService.hpp"

namespace slipway {

class DesktopAdService : public AdService {
public:
    bool showCards = false;
    // How long the BONUS card stays before it closes and rewards by itself.
    float bonusSeconds = 2.0f;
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
    // The card on screen for the rewarded request is the BONUS card (no video to watch).
    bool BonusShowing() const { return RewardedShowing() && !m_placeholder; }
    // The player breaks the video off: no reward. On the BONUS card: the reward, now.
    void CloseRewarded();
    bool InterstitialShowing() const { return m_interstitialLeft > 0; }
    float InterstitialSecondsLeft() const { return m_interstitialLeft; }
    void CloseInterstitial();
    int interstitialsShown = 0;
    // Every interstitial asked for, shown or not.
    int interstitialRequests = 0;

private:
    void Reward();

    std::function<void()> m_pending;
    bool m_placeholder = false;
    float m_left = 0;
    float m_clock = 0;
    float m_lastInterstitial = -1e9f;
    float m_interstitialLeft = 0;
};

}  // namespace slipway
