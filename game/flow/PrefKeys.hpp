#pragma once
// PrefKeys: the names of everything the game keeps in the stored settings, in one place. Per-level keys
// are a prefix followed directly by the level number in decimal ("StarLevel3").
#include <string>

namespace slipway::game {

class PrefKeys {
public:
    PrefKeys() = delete;

    // Integers.
    static constexpr const char* LevelsUnlocked = "LevelsUnlocked";
    static constexpr const char* PlayerCash = "PlayerCash";
    static constexpr const char* StarLevelPrefix = "StarLevel";
    static constexpr const char* levelTimeValuePrefix = "levelTimeValue";
    static constexpr const char* RateUs = "RateUs";
    static constexpr const char* ModeUnlocked = "ModeUnlocked";
    static constexpr const char* isUserConsent = "isUserConsent";
    static constexpr const char* UserConsent = "UserConsent";
    // 1 shows the hook view while a lifting machine is in use, 0 hides it; absent reads as shown.
    static constexpr const char* HookView = "HookView";
    // Floats.
    static constexpr const char* SoundVolume = "SoundVolume";
    static constexpr const char* MusicVolume = "MusicVolume";

    // "StarLevel" + level: stars (1 to 3) of the most recent completion of that level.
    static std::string StarLevel(int level);
    // "levelTimeValue" + level: best time of that level in whole seconds, 0 when none.
    static std::string levelTimeValue(int level);
};

}  // namespace slipway::game
