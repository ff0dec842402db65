#pragma once
// ScreenName: every user-interface screen of the game, the name under which a screen is requested from
// the DialogManager. Stored as a 32-bit integer; content names the values.
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

enum class ScreenName : int {
    MainMenu = 0,
    Settings = 1,
    Exit = 2,
    LevelSelection = 3,
    Objective = 4,
    Loading = 5,
    Gameplay = 6,
    Pause = 7,
    LevelComplete = 8,
    GameComplete = 9,
    TimesUp = 10,
    LevelFail = 11,
    RateUs = 12,
    TimesUpRewardedVideo = 13,
    HealthRewardedVideo = 14,
    VideoNotAvailable = 15,
    ModeSelection = 16,
    TaskSelection = 17,
};

// The value's name ("LevelComplete"), or "?" for a number outside the enumeration.
const char* ScreenNameText(ScreenName name);

}  // namespace slipway::game

template <>
struct slipway::EnumNames<slipway::game::ScreenName> {
    static std::vector<EnumValue> Get();
};
