/*
 * Gives the CoordinateAxis values their text names, with matching numbers.
 */
#include "game/machines/crane/CoordinateAxis.hpp"

std::vector<slipway::EnumValue> slipway::EnumNames<slipway::game::CoordinateAxis>::Get() {
    return {{"x", 0}, {"y", 1}, {"z", 2}};
}
