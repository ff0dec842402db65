#pragma once
// Painter_BrushMode: what the texture painter lays down: tinted paint or an untinted decal.
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

enum class Painter_BrushMode : int {  // NOLINT(readability-identifier-naming): the game's own name
    PAINT = 0,
    DECAL = 1,
};

}  // namespace slipway::game

template <>
struct slipway::EnumNames<slipway::game::Painter_BrushMode> {
    static std::vector<EnumValue> Get();
};
