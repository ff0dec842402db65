#pragma once
// UiRect: an axis-aligned rectangle in canvas units or screen pixels (y up), given by its corners.
#include "engine/core/MathUtil.hpp"

namespace slipway::ui {

struct UiRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    // Edges count as inside, so a press exactly on a border still lands.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace slipway::ui
