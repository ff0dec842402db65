#include "engine/ui/Toggle.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/ValueEvent.hpp"

namespace slipway::ui {

void Toggle::Reflect(ComponentBuilder<Toggle>& b) {
    ReflectSelectable(b);
    b.Field<&Toggle::m_isOn>("isOn");
    SLIPWAY_FIELD(b, checkmark);
    SLIPWAY_FIELD(b, onValueChanged);
    SLIPWAY_METHOD(b, SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn) return;
    SetIsOnWithoutNotify(on);
    InvokeWithValue(onValueChanged, on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_isOn = on;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (Object* c = checkmark.Get()) c->SetActive(m_isOn);
}

void Toggle::Awake() {
    ShowCheckmark();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!m_isOn);
}

}  // namespace slipway::ui
