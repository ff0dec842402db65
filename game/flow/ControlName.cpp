#include "game/flow/ControlName.hpp"

std::vector<slipway::EnumValue> slipway::EnumNames<slipway::game::ControlName>::Get() {
    return {{"none", -1},   {"RoofCraneUI", 0}, {"ArmCraneUI", 1}, {"StandLifterUI", 2},
            {"PaintUI", 3}, {"ClawUI", 4},      {"MagnetUI", 5},   {"WeldingUI", 6}};
}
