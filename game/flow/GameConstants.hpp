#pragma once
// GameConstants: the rewards shared by scoring and the reward videos, and the two store-page actions.

namespace slipway::game {

class GameConstants {
public:
    GameConstants() = delete;

    // Cash credited for each completed level.
    static constexpr int cashReward = 5000;
    // Seconds of extra time granted by the times-up rewarded video.
    static constexpr float timeReward = 120.0f;

    // The game's own store page and the developer's page (placeholders until the store listing exists).
    static constexpr const char* kGameStoreUrl = "https://slipway.example.org/store/slipway";
    static constexpr const char* kDeveloperStoreUrl = "https://slipway.example.org/store/developer";

    // Opens the game's store page and remembers that the player did ("RateUs" = 1).
    static void RateUs();
    // Opens the developer's page with the other games.
    static void MoreAppsLink();
};

}  // namespace slipway::game
