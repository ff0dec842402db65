#pragma once
// AxisStick: an on-screen thumbstick writing two virtual axes (-1 … 1 each, together within the unit
// circle) from the finger's offset from the centre of its rect; springs back to 0 when released.
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/OnScreenControl.hpp"

namespace slipway::ui {

class AxisStick : public OnScreenControl {
public:
    bool IsHeld() const { return IsCaptured(); }
    std::string horizontalAxisName;
    std::string verticalAxisName;
    // Full deflection this far from the centre, in layout units; 0 uses half the rect's shorter side.
    float radius = 0.0f;
    bool springBack = true;
    // Units per second on the way back to the centre; 0 returns at once.
    float returnSpeed = 0.0f;
    Ref<Object> handle;

    static void Reflect(ComponentBuilder<AxisStick>& b);

    Vec2 Value() const { return m_value; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    void Follow(const PointerEventData& e);
    void Write(Vec2 v);

    Vec2 m_value{0.0f};
    float m_radius = 0.0f;
    bool m_handleRestKnown = false;
    Vec2 m_handleRest{0.0f};
};

}  // namespace slipway::ui
