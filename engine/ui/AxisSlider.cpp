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
    if (axisName.empty())
        Log::Error("AxisSlider on '{}': axisName is empty; the slider drives nothing", GetObject().name());
}

void AxisSlider::OnEnable() {
    Write(0.0f);
}

void AxisSlider::OnDisable() {
    // A hidden panel must not leave its machine moving.
    ReleaseAll();
    Write(0.0f);
    if (!axisName.empty()) Input::ClearVirtualAxis(axisName, WriterId());
}

void AxisSlider::Update() {
    if (!IsHeld() && springBack && m_value != 0.0f) Write(ReturnTowardZero(m_value, returnSpeed));
    // Keys, a stick or the bot drive the same axis: the knob shows whichever pushes hardest.
    if (!IsHeld() && !axisName.empty()) PlaceKnob(Input::GetAxis(axisName));
}

float AxisSlider::KnobTravel() const {
    auto frame = RectTransform::FrameOf(GetObject());
    if (!frame) return 0.0f;
    const int axis = direction == AxisDirection::Vertical ? 1 : 0;
    const float length = frame->rect.Size()[axis];
    const RectTransform* knob = handle ? handle->GetComponent<RectTransform>() : nullptr;
    // The knob stays on the track, so whatever sits beside the track's ends (its caption) stays clear.
    const float knobLength = [&] {
        if (!knob) return 0.0f;
        const RectTransform::Placement p = knob->PlacementFor(frame->portrait);
        return p.sizeDelta[axis] + (p.anchorMax[axis] - p.anchorMin[axis]) * length;
    }();
    return std::max(0.0f, (length - knobLength) * 0.5f);
}

void AxisSlider::PlaceKnob(float v) {
    RectTransform* knob = handle ? handle->GetComponent<RectTransform>() : nullptr;
    if (!knob) return;
    if (!m_handleRestKnown) {
        m_handleRest = knob->anchoredPosition;
        m_handleRestKnown = true;
    }
    Vec2 p = m_handleRest;
    (direction == AxisDirection::Vertical ? p.y : p.x) += (invert ? -v : v) * KnobTravel();
    knob->anchoredPosition = p;
}

void AxisSlider::OnPointerDown(const PointerEventData& e) {
    if (!Capture(e.pointerId)) return;  // the first finger keeps it
    Follow(e);
}

void AxisSlider::OnDrag(const PointerEventData& e) {
    if (Holds(e.pointerId)) Follow(e);
}

void AxisSlider::OnPointerUp(const PointerEventData& e) {
    if (!Release(e.pointerId)) return;
    if (springBack && returnSpeed <= 0.0f) Write(0.0f);
}

void AxisSlider::Follow(const PointerEventData& e) {
    auto frame = RectTransform::FrameOf(GetObject());
    if (!frame) return;
    const int axis = direction == AxisDirection::Vertical ? 1 : 0;
    const Vec2 local = frame->FromCanvas(e.canvasPosition);
    // Full deflection where the knob's travel ends, so the knob stays under the finger.
    float reach = KnobTravel();
    if (reach <= 0.0f) reach = frame->rect.Size()[axis] * 0.5f;
    float v = reach > 0.0f ? (local[axis] - frame->rect.Center()[axis]) / reach : 0.0f;
    v = std::clamp(v, -1.0f, 1.0f);
    Write(invert ? -v : v);
}

void AxisSlider::Write(float v) {
    m_value = v;
    if (!axisName.empty()) Input::SetVirtualAxis(axisName, v, WriterId());
    PlaceKnob(v);
}

}  // namespace slipway::ui
