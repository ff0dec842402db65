#pragma once
// AxisButton: an on-screen button that holds a virtual axis at a fixed value while pressed (by any
// number of fingers) and puts it back to 0 when the last one lifts.
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/OnScreenControl.hpp"

namespace slipway::ui {

class AxisButton : public OnScreenControl {
public:
    std::string axisName;
    float axisValue = 1.0f;

    static void Reflect(ComponentBuilder<AxisButton>& b);

    bool IsHeld() const { return m_presses > 0; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    void Write(float v);
    int m_presses = 0;
};

}  // namespace slipway::ui
