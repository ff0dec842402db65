/*
 * Gives the MovementType values their text names, with matching numbers.
 */
#include "game/machines/crane/MovementType.hpp"

std::vector<slipway::EnumValue> slipway::EnumNames<slipway::game::MovementType>::Get() {
    return {{"Rotate", 0}, {"Translate", 1}, {"Scale", 2}};
}
