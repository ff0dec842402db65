/*
 * Gives the brush modes' names with their enum values.
 */
#include "game/machines/paint/Painter_BrushMode.hpp"

std::vector<slipway::EnumValue> slipway::EnumNames<slipway::game::Painter_BrushMode>::Get() {
    return {{"PAINT", 0}, {"DECAL", 1}};
}
