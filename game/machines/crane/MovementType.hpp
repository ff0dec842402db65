#pragma once
// MovementType: how a crane control moves its arm object (turn, slide or stretch along one axis).
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

enum class MovementType : int {
    Rotate = 0,
    Translate = 1,
    Scale = 2,
};

}  // namespace slipway::game

template <>
struct slipway::EnumNames<slipway::game::MovementType> {
    static std::vector<EnumValue> Get();
};
