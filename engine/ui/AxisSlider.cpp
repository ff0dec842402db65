/*
 * Turns one finger's position along the rect into an axis value. A press claims the slider for
 * that pointer id, drags with the same id go through Follow, and the release either zeroes the
 * value or leaves Update to bring it back. Write is the single place that changes the value, the
 * axis and the knob, so the three stay in step.
 */
#include "engine/ui/AxisSlider.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/RectTransform.hpp"

namespace slipway::ui {

void AxisSlider::Reflect(ComponentBuilder<AxisSlider>& b) {
    SLIPWAY_FIELD(b, axisName);
    SLIPWAY_FIELD(b, direction);
    SLIPWAY_FIELD(b, invert);
    SLIPWAY_FIELD(b, springBack);
    SLIPWAY_FIELD(b, returnSpeed);
    SLIPWAY_FIELD(b, handle);
}

void AxisSlider::Awake() {
    if (axisName.empty()) Log::Error("AxisSlider on '{}': axisName is empty; the slider drives nothing", GetObject().name());
}

void AxisSlider::OnEnable() { Write(0.0f); }

void AxisSlider::OnDisable() {
    // A hidden panel must not leave its machine moving.
    m_pointer = kNone;
    // Runs before the clear, because Write sets the axis again; it also returns the knob to rest.
    Write(0.0f);
    if (!axisName.empty()) Input::ClearVirtualAxis(axisName, WriterId());
}

void AxisSlider::Update() {
    if (IsHeld() || !springBack || m_value == 0.0f) return;
    Write(ReturnTowardZero(m_value, returnSpeed));
}

void AxisSlider::OnPointerDown(const PointerEventData& e) {
    if (IsHeld()) return;  // the first finger keeps it
    m_pointer = e.pointerId;
    Follow(e);
}

void AxisSlider::OnDrag(const PointerEventData& e) {
    if (e.pointerId == m_pointer) Follow(e);
}

void AxisSlider::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != m_pointer) return;
    m_pointer = kNone;
    // With a positive returnSpeed the value is left alone here and Update lowers it over the
    // following frames.
    if (springBack && returnSpeed <= 0.0f) Write(0.0f);
}

void AxisSlider::Follow(const PointerEventData& e) {
    auto frame = RectTransform::FrameOf(GetObject());
    if (!frame) return;
    const int axis = direction == AxisDirection::Vertical ? 1 : 0;
    const Vec2 local = frame->FromCanvas(e.canvasPosition);
    m_halfLength = frame->rect.Size()[axis] * 0.5f;
    // On a rect 200 units long the half length is 100: a finger 50 past the centre gives 0.5, and
    // one 130 past gives 1.3, clamped to 1. A rect with no length gives 0.
    float v = m_halfLength > 0.0f ? (local[axis] - frame->rect.Center()[axis]) / m_halfLength : 0.0f;
    v = std::clamp(v, -1.0f, 1.0f);
    Write(invert ? -v : v);
}

void AxisSlider::Write(float v) {
    m_value = v;
    if (!axisName.empty()) Input::SetVirtualAxis(axisName, v, WriterId());
    if (RectTransform* knob = handle ? handle->GetComponent<RectTransform>() : nullptr) {
        // The rest position is read once, before the knob is first moved; reading it later would
        // add the offset to itself.
        if (!m_handleRestKnown) {
            m_handleRest = knob->anchoredPosition;
            m_handleRestKnown = true;
        }
        Vec2 p = m_handleRest;
        // Undoes the inversion so the knob stays under the finger: 0.5 along an inverted slider is
        // stored as -0.5 but still moves the knob by +0.5 half lengths.
        const float along = (invert ? -v : v) * m_halfLength;
        (direction == AxisDirection::Vertical ? p.y : p.x) += along;
        knob->anchoredPosition = p;
    }
}

}  // namespace slipway::ui
