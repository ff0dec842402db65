#pragma once
// OnScreenControl: the base of the touch controls that drive the input layer's virtual axes and
// buttons (sliders, sticks, buttons, the steering wheel).
#include "engine/ui/PointerHandler.hpp"

namespace slipway::ui {

class OnScreenControl : public PointerHandler {
protected:
    // Pointer capture: the first finger down keeps the control until that same finger lifts; other
    // fingers on it are ignored. Capture returns false when another finger already holds it.
    bool IsCaptured() const { return m_pointer != kNoPointer; }
    bool Capture(int pointerId) {
        if (IsCaptured()) return false;
        m_pointer = pointerId;
        return true;
    }
    bool Holds(int pointerId) const { return IsCaptured() && pointerId == m_pointer; }
    // Lets go when `pointerId` is the holding finger; returns whether it was.
    bool Release(int pointerId) {
        if (!Holds(pointerId)) return false;
        m_pointer = kNoPointer;
        return true;
    }
    // Lets go whoever holds it (the control hidden or reset).
    void ReleaseAll() { m_pointer = kNoPointer; }

    // Each control writes its axes under its own writer id, so two controls on one axis do not
    // overwrite each other (the input layer reads the larger deflection).
    int WriterId() const;
    // Moves `value` toward 0 by `speed` per second of real time (the controls work while paused);
    // a speed of 0 or less returns at once.
    static float ReturnTowardZero(float value, float speed);

private:
    static constexpr int kNoPointer = -1000000;
    int m_pointer = kNoPointer;
};

}  // namespace slipway::ui
