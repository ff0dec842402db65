#include "engine/ui/SteeringWheel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/RectTransform.hpp"

namespace slipway::ui {

void SteeringWheel::Reflect(ComponentBuilder<SteeringWheel>& b) {
    SLIPWAY_FIELD(b, maximumSteeringAngle);
    SLIPWAY_FIELD(b, wheelReleasedSpeed);
    SLIPWAY_FIELD(b, axisName);
    SLIPWAY_METHOD(b, ResetWheel);
}

float SteeringWheel::GetClampedValue() const {
    return std::clamp(m_angle / maximumSteeringAngle, -1.0f, 1.0f);
}

void SteeringWheel::ResetWheel() {
    ReleaseAll();
    m_hasPointerAngle = false;
    SetAngle(0.0f);
}

void SteeringWheel::Awake() {
    // The negated test catches NaN as well as zero and negative values; GetClampedValue divides by
    // this field.
    if (!(maximumSteeringAngle > 0.0f)) {
        Log::Error("SteeringWheel on '{}': maximumSteeringAngle must be positive, got {}; using {}",
                   GetObject().name(), maximumSteeringAngle, kDefaultMaximumAngle);
        maximumSteeringAngle = kDefaultMaximumAngle;
    }
}

void SteeringWheel::OnEnable() {
    SetAngle(m_angle);
}

void SteeringWheel::OnDisable() {
    // ResetWheel still writes 0 to the axis through SetAngle, so the clear has to follow it; the
    // other way round, that write would be left standing.
    ResetWheel();
    if (!axisName.empty()) Input::ClearVirtualAxis(axisName, WriterId());
}

void SteeringWheel::Update() {
    if (!IsHeld() && m_angle != 0.0f) SetAngle(ReturnTowardZero(m_angle, wheelReleasedSpeed));
    // Keys or a stick steering through the same axis turn the wheel on screen with them.
    float shown = m_angle;
    if (!IsHeld() && !axisName.empty()) {
        const float steer = Input::GetAxis(axisName) * maximumSteeringAngle;
        if (std::fabs(steer) > std::fabs(shown)) shown = steer;
    }
    GetObject().transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, -shown));
}

void SteeringWheel::OnPointerDown(const PointerEventData& e) {
    if (!Capture(e.pointerId)) return;  // the first finger steers
    m_hasPointerAngle = PointerAngle(e, m_lastPointerAngle);
}

void SteeringWheel::OnDrag(const PointerEventData& e) {
    if (!Holds(e.pointerId)) return;
    float a = 0.0f;
    if (!PointerAngle(e, a)) return;
    if (m_hasPointerAngle) {
        // Screen angles grow anticlockwise; the wheel's grow clockwise. Folding keeps a drag across
        // the left-hand side (180 to -180) a small step.
        SetAngle(std::clamp(m_angle - math::Fold180(a - m_lastPointerAngle), -maximumSteeringAngle,
                            maximumSteeringAngle));
    }
    m_lastPointerAngle = a;
    m_hasPointerAngle = true;
}

void SteeringWheel::OnPointerUp(const PointerEventData& e) {
    if (!Release(e.pointerId)) return;
    m_hasPointerAngle = false;
    if (wheelReleasedSpeed <= 0.0f) SetAngle(0.0f);
}

bool SteeringWheel::PointerAngle(const PointerEventData& e, float& degrees) const {
    auto frame = RectTransform::FrameOf(GetObject());
    if (!frame) return false;
    // Layout ignores rotation, so the wheel's own turning does not feed back into the measured
    // angle.
    const Vec2 d = frame->FromCanvas(e.canvasPosition) - frame->rect.Center();
    // Within a tenth of the radius a few pixels swing the angle wildly: hold still there.
    const Vec2 size = frame->rect.Size();
    // The 0.5 turns the shorter side into a radius: a 200 by 300 rect has radius 100 and a dead
    // zone of 10.
    const float deadRadius = 0.1f * 0.5f * std::min(size.x, size.y);
    if (glm::length(d) <= deadRadius) return false;
    degrees = std::atan2(d.y, d.x) * math::kRad2Deg;
    return true;
}

void SteeringWheel::SetAngle(float degrees) {
    m_angle = degrees;
    GetObject().transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, -m_angle));
    if (!axisName.empty()) Input::SetVirtualAxis(axisName, GetClampedValue(), WriterId());
}

}  // namespace slipway::ui
