/*
 * Pairs each level outcome's name with its number; a change to the enum must be repeated here.
 */
#include "game/levels/LevelProgress.hpp"

std::vector<slipway::EnumValue> slipway::EnumNames<slipway::game::LevelProgress>::Get() {
    return {{"none", 0}, {"LevelComplete", 1}, {"GameComplete", 2}, {"TimesUp", 3}, {"LevelFail", 4}};
}
