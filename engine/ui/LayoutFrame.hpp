#pragma once
// LayoutFrame: where one UI object sits: its rect in its own layout space, and the mapping from that
// space to root-canvas units (ancestors' scales and offsets folded in). Children lay out in it.
#include <algorithm>

#include "engine/ui/UiRect.hpp"

namespace slipway::ui {

struct LayoutFrame {
    UiRect rect;       // layout space; children's anchors refer to it
    Vec2 scale{1.0f};  // layout space -> canvas units
    Vec2 offset{0.0f};
    // The root canvas is taller than wide: RectTransforms take their portrait overrides.
    bool portrait = false;

    Vec2 ToCanvas(Vec2 p) const { return offset + scale * p; }
    Vec2 FromCanvas(Vec2 c) const {
        // A zero scale collapses the object; map everything onto its origin rather than divide by 0.
        return {scale.x != 0.0f ? (c.x - offset.x) / scale.x : 0.0f,
                scale.y != 0.0f ? (c.y - offset.y) / scale.y : 0.0f};
    }
    UiRect CanvasRect() const {
        const Vec2 a = ToCanvas(rect.min), b = ToCanvas(rect.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
};

}  // namespace slipway::ui
