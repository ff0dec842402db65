#include "engine/ui/AxisButton.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/input/Input.hpp"

namespace slipway::ui {

void AxisButton::Reflect(ComponentBuilder<AxisButton>& b) {
    SLIPWAY_FIELD(b, axisName);
    SLIPWAY_FIELD(b, axisValue);
}

void AxisButton::Awake() {
    if (axisName.empty())
        Log::Error("AxisButton on '{}': axisName is empty; the button drives nothing", GetObject().name());
}

void AxisButton::OnEnable() {
    Write(0.0f);
}

void AxisButton::OnDisable() {
    // Forgets held fingers, so a release that arrives after re-enabling finds 0 and is ignored.
    m_presses = 0;
    if (!axisName.empty()) Input::ClearVirtualAxis(axisName, WriterId());
}

void AxisButton::OnPointerDown(const PointerEventData&) {
    // With two fingers the count runs 1, 2, 1, 0, and the axis is written only at the first and
    // last step.
    if (m_presses++ == 0) Write(axisValue);
}

void AxisButton::OnPointerUp(const PointerEventData&) {
    // A press begun before the button was last re-enabled ends here too; never go below 0.
    if (m_presses > 0 && --m_presses == 0) Write(0.0f);
}

void AxisButton::Write(float v) {
    if (!axisName.empty()) Input::SetVirtualAxis(axisName, v, WriterId());
}

}  // namespace slipway::ui
