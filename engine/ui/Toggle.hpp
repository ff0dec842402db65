#pragma once
// Toggle: an on/off switch flipped by a click. Its checkmark object is shown while it is on; every
// change runs onValueChanged, whose content calls without a fixed argument receive the new state.
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Selectable.hpp"

namespace slipway::ui {

class Toggle : public Selectable {
public:
    Ref<Object> checkmark;
    ValueEvent onValueChanged;

    static void Reflect(ComponentBuilder<Toggle>& b);

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void ShowCheckmark();
    bool m_isOn = true;
};

}  // namespace slipway::ui
