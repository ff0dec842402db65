#pragma once
// ControlName: the machine control panels of the gameplay HUD; the number is the panel's position in
// GamplayUIController::controlsUI, and none (-1) matches no panel.
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

enum class ControlName : int {
    none = -1,
    RoofCraneUI = 0,
    ArmCraneUI = 1,
    StandLifterUI = 2,
    PaintUI = 3,
    ClawUI = 4,
    MagnetUI = 5,
    WeldingUI = 6,
};

}  // namespace slipway::game

template <>
struct slipway::EnumNames<slipway::game::ControlName> {
    static std::vector<EnumValue> Get();
};
