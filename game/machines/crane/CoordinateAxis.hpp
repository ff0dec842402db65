#pragma once
// CoordinateAxis: the local axis a crane control turns about, slides along or stretches.
#include <vector>

#include "engine/core/TypeInfo.hpp"

namespace slipway::game {

enum class CoordinateAxis : int {
    x = 0,
    y = 1,
    z = 2,
};

// True for x, y and z; a number outside the enumeration (from content) is not an axis.
inline bool IsCoordinateAxis(CoordinateAxis axis) {
    return axis == CoordinateAxis::x || axis == CoordinateAxis::y || axis == CoordinateAxis::z;
}

}  // namespace slipway::game

template <>
struct slipway::EnumNames<slipway::game::CoordinateAxis> {
    static std::vector<EnumValue> Get();
};
