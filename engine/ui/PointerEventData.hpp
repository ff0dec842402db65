#pragma once
// PointerEventData: what a UI handler is told about one pointer (a finger or the mouse) when it goes
// down, moves while pressed, goes up or clicks.
#include "engine/core/MathUtil.hpp"

namespace slipway::ui {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.0f};       // screen pixels, origin bottom-left
    Vec2 delta{0.0f};          // screen pixels since this pointer's previous event
    Vec2 pressPosition{0.0f};  // screen pixels where it went down
    // `position` in the units of the handler's root canvas, the space RectTransform::CanvasRectOf uses.
    Vec2 canvasPosition{0.0f};
};

}  // namespace slipway::ui
