#pragma once
// OnScreenControl: the base of the touch controls that drive the input layer's virtual axes and
// buttons (sliders, sticks, buttons, the steering wheel).
#include "engine/ui/PointerHandler.hpp"

namespace slipway::ui {

class OnScreenControl : public PointerHandler {
protected:
    // Each control writes its axes under its own writer id, so two controls on one axis do not
    // overwrite each other (the input layer reads the larger deflection).
    int WriterId() const;
    // Moves `value` toward 0 by `speed` per second of real time (the controls work while paused);
    // a speed of 0 or less returns at once.
    static float ReturnTowardZero(float value, float speed);
};

}  // namespace slipway::ui
