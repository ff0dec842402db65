#pragma once
// SteeringMode: how the player steers a driven vehicle. The values are also the child indices of the
// HUD's mode-dependent control groups and of the mode choosers' highlights.
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

enum class SteeringMode : int {
    Wheel = 0,    // the on-screen steering wheel
    Buttons = 1,  // left and right buttons
    Tilt = 2,     // tilting the device
};

}  // namespace slipway::game

template <>
struct slipway::EnumNames<slipway::game::SteeringMode> {
    static std::vector<EnumValue> Get() { return {{"Wheel", 0}, {"Buttons", 1}, {"Tilt", 2}}; }
};
