#include "engine/ui/AxisStick.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/RectTransform.hpp"

namespace slipway::ui {

void AxisStick::Reflect(ComponentBuilder<AxisStick>& b) {
    SLIPWAY_FIELD(b, horizontalAxisName);
    SLIPWAY_FIELD(b, verticalAxisName);
    SLIPWAY_FIELD(b, radius);
    SLIPWAY_FIELD(b, springBack);
    SLIPWAY_FIELD(b, returnSpeed);
    SLIPWAY_FIELD(b, handle);
}

void AxisStick::Awake() {
    if (horizontalAxisName.empty() && verticalAxisName.empty())
        Log::Error("AxisStick on '{}': both axis names are empty; the stick drives nothing",
                   GetObject().name());
    if (radius < 0.0f) {
        Log::Error("AxisStick on '{}': radius {} is negative; using half the rect's shorter side",
                   GetObject().name(), radius);
        radius = 0.0f;
    }
}

void AxisStick::OnEnable() {
    Write(Vec2(0.0f));
}

void AxisStick::OnDisable() {
    ReleaseAll();
    Write(Vec2(0.0f));
    if (!horizontalAxisName.empty()) Input::ClearVirtualAxis(horizontalAxisName, WriterId());
    if (!verticalAxisName.empty()) Input::ClearVirtualAxis(verticalAxisName, WriterId());
}

void AxisStick::Update() {
    if (IsHeld() || !springBack || m_value == Vec2(0.0f)) return;
    // Back along a straight line to the centre.
    const float len = glm::length(m_value);
    const float next = ReturnTowardZero(len, returnSpeed);
    // Scaling by next / len keeps the direction: (0.6, 0.8) has length 1, and a next length of 0.5
    // gives (0.3, 0.4). Reaching exact zero is what stops Update.
    Write(next > 0.0f ? m_value * (next / len) : Vec2(0.0f));
}

void AxisStick::OnPointerDown(const PointerEventData& e) {
    if (!Capture(e.pointerId)) return;
    Follow(e);
}

void AxisStick::OnDrag(const PointerEventData& e) {
    if (Holds(e.pointerId)) Follow(e);
}

void AxisStick::OnPointerUp(const PointerEventData& e) {
    if (!Release(e.pointerId)) return;
    if (springBack && returnSpeed <= 0.0f) Write(Vec2(0.0f));
}

void AxisStick::Follow(const PointerEventData& e) {
    auto frame = RectTransform::FrameOf(GetObject());
    if (!frame) return;
    const Vec2 size = frame->rect.Size();
    m_radius = radius > 0.0f ? radius : std::min(size.x, size.y) * 0.5f;
    // A rect without area would divide by zero, so the last value stays.
    if (m_radius <= 0.0f) return;
    Vec2 v = (frame->FromCanvas(e.canvasPosition) - frame->rect.Center()) / m_radius;
    const float len = glm::length(v);
    // Shortens to the unit circle instead of clamping each part, which would bend the direction:
    // (3, 4) has length 5 and becomes (0.6, 0.8).
    if (len > 1.0f) v /= len;
    Write(v);
}

void AxisStick::Write(Vec2 v) {
    m_value = v;
    if (!horizontalAxisName.empty()) Input::SetVirtualAxis(horizontalAxisName, v.x, WriterId());
    if (!verticalAxisName.empty()) Input::SetVirtualAxis(verticalAxisName, v.y, WriterId());
    if (RectTransform* knob = handle ? handle->GetComponent<RectTransform>() : nullptr) {
        if (!m_handleRestKnown) {
            m_handleRest = knob->anchoredPosition;
            m_handleRestKnown = true;
        }
        // m_radius is 0 until the first Follow, so the write in OnEnable leaves the knob at its
        // rest position.
        knob->anchoredPosition = m_handleRest + v * m_radius;
    }
}

}  // namespace slipway::ui
