#include "engine/services/DesktopAdService.hpp"

#include "engine/core/Log.hpp"
#include "engine/services/MainThreadQueue.hpp"

namespace slipway {

void DesktopAdService::Initialize(bool consent) {
    Log::Info("ads: initialised (consent {})", consent);
}

void DesktopAdService::ShowBanner(BannerPosition position, BannerSize) {
    Log::Info("ads: banner at the {}", position == BannerPosition::Top ? "top" : "bottom");
}

void DesktopAdService::ShowInterstitial() {
    ++interstitialRequests;
    if (!showCards) {
        Log::Info("ads: interstitial requested; no fill");
        return;
    }
    if (m_clock - m_lastInterstitial < interstitialGapSeconds) {
        Log::Info("ads: interstitial skipped (one a minute at most)");
        return;
    }
    m_lastInterstitial = m_clock;
    m_interstitialLeft = interstitialSeconds;
    ++interstitialsShown;
    Log::Info("ads: interstitial shown");
}

void DesktopAdService::ShowRewardedVideo(std::function<void()> onCompleted) {
    if (!rewardedAvailable) {
        Log::Info("ads: no rewarded video available; request ignored");
        return;
    }
    if (m_pending) {
        Log::Info("ads: a rewarded video is already playing; request ignored");
        return;
    }
    m_pending = onCompleted ? std::move(onCompleted) : [] {};
    m_placeholder = showCards;
    if (m_placeholder) {
        m_left = rewardedSeconds;
        Log::Info("ads: rewarded placeholder playing for {:.0f} s", rewardedSeconds);
    } else {
        m_left = bonusSeconds;
        Log::Info("ads: no video to show; the bonus card grants the reward");
    }
}

void DesktopAdService::Reward() {
    MainThreadQueue::Post(std::move(m_pending));
    m_pending = nullptr;
    m_left = 0;
}

void DesktopAdService::CloseRewarded() {
    if (!m_pending) return;
    if (!m_placeholder) {
        Log::Info("ads: bonus card closed; reward granted");
        Reward();
        return;
    }
    m_pending = nullptr;
    m_left = 0;
    Log::Info("ads: rewarded placeholder closed; no reward");
}

void DesktopAdService::CloseInterstitial() {
    if (m_interstitialLeft <= 0) return;
    m_interstitialLeft = 0;
    Log::Info("ads: interstitial closed");
}

void DesktopAdService::Tick(float dt) {
    m_clock += dt;
    if (m_interstitialLeft > 0) {
        m_interstitialLeft -= dt;
        if (m_interstitialLeft <= 0) {
            m_interstitialLeft = 0;
            Log::Info("ads: interstitial over");
        }
    }
    if (!m_pending) return;
    m_left -= dt;
    if (m_left <= 0) {
        if (m_placeholder)
            Log::Info("ads: rewarded placeholder watched to the end");
        else
            Log::Info("ads: bonus card over; reward granted");
        Reward();
    }
}

}  // namespace slipway
