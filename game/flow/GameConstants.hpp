#pragma once
// GameConstants: the rewards shared by scoring and the reward videos, the two store-page actions, and
// the web addresses the game opens. The addresses are content settings (content/links.json, read at
// start); the values here are their defaults.
#include <string>
#include <string_view>

namespace slipway::game {

class GameConstants {
public:
    GameConstants() = delete;

    // Cash credited for each completed level.
    static constexpr int cashReward = 5000;
    // Seconds of extra time granted by the times-up rewarded video.
    static constexpr float timeReward = 120.0f;

    // Defaults of the addresses: the game's own store page, the developer's page and the privacy
    // policy (placeholders until the store listing exists).
    static constexpr const char* kGameStoreUrl = "https://slipway.example.org/store/slipway";
    static constexpr const char* kDeveloperStoreUrl = "https://slipway.example.org/store/developer";
    static constexpr const char* kPrivacyPolicyUrl = "https://slipway.example.org/privacy";
    // The content file of the addresses.
    static constexpr const char* kLinksFile = "links.json";

    // Reads the addresses from the content file (an object with "gameStorePage", "developerStorePage"
    // and "privacyPolicy"). A missing file, a value that is not an http or https address, or an unknown
    // key logs a line naming the file and the key, and that address keeps its default. Returns whether
    // the file was read without complaint.
    static bool LoadLinks(std::string_view contentPath = kLinksFile);
    // Back to the defaults; the next use reads the content file again.
    static void ResetLinks();
    // The addresses in force (read from content on first use if LoadLinks has not run).
    static const std::string& GameStoreUrl();
    static const std::string& DeveloperStoreUrl();
    static const std::string& PrivacyPolicyUrl();

    // Opens the game's store page and remembers that the player did ("RateUs" = 1).
    static void RateUs();
    // Opens the developer's page with the other games.
    static void MoreAppsLink();
};

}  // namespace slipway::game
