#include "engine/ui/VirtualButton.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/input/Input.hpp"

namespace slipway::ui {

void VirtualButton::Reflect(ComponentBuilder<VirtualButton>& b) {
    SLIPWAY_FIELD(b, buttonName);
}

void VirtualButton::Awake() {
    if (buttonName.empty())
        Log::Error("VirtualButton on '{}': buttonName is empty; the button presses nothing",
                   GetObject().name());
}

void VirtualButton::OnDisable() {
    if (m_presses > 0 && !buttonName.empty()) Input::ReleaseVirtualButton(buttonName);
    m_presses = 0;
}

void VirtualButton::OnPointerDown(const PointerEventData&) {
    if (m_presses++ == 0 && !buttonName.empty()) Input::PressVirtualButton(buttonName);
}

void VirtualButton::OnPointerUp(const PointerEventData&) {
    // The first test ignores an up that arrives after OnDisable has zeroed the count, which would
    // otherwise drop to -1.
    if (m_presses > 0 && --m_presses == 0 && !buttonName.empty()) Input::ReleaseVirtualButton(buttonName);
}

}  // namespace slipway::ui
