#pragma once
// LevelProgress: the outcomes of a level. Every value but none has the name of the ScreenName that
// shows it, so the screen manager can turn one into the other.
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

enum class LevelProgress : int {
    none = 0,
    LevelComplete = 1,
    GameComplete = 2,
    TimesUp = 3,
    LevelFail = 4,
};

}  // namespace slipway::game

template <>
struct slipway::EnumNames<slipway::game::LevelProgress> {
    static std::vector<EnumValue> Get();
};
