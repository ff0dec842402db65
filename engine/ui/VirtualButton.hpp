#pragma once
// VirtualButton: an on-screen button that holds a named virtual button of the input layer while
// pressed (by any number of fingers). GetButtonDown/Up report its edges like a key's.
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/OnScreenControl.hpp"

namespace slipway::ui {

class VirtualButton : public OnScreenControl {
public:
    std::string buttonName;

    static void Reflect(ComponentBuilder<VirtualButton>& b);

    bool IsHeld() const { return m_presses > 0; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    int m_presses = 0;
};

}  // namespace slipway::ui
