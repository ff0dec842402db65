#pragma once
// AxisSlider: an on-screen slider that writes a named virtual axis from -1 to 1 while a finger drags
// along it (the centre of its rect is 0, the ends of the knob's travel are -1 and 1), and springs back
// to 0 when released. While no finger holds it, its knob shows the axis as the keys, a gamepad or the
// bot drive it. The knob never leaves the track.
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/OnScreenControl.hpp"

namespace slipway::ui {

enum class AxisDirection { Horizontal = 0, Vertical = 1 };

}  // namespace slipway::ui

namespace slipway {
template <>
struct EnumNames<ui::AxisDirection> {
    static std::vector<EnumValue> Get() { return {{"Horizontal", 0}, {"Vertical", 1}}; }
};
}  // namespace slipway

namespace slipway::ui {

class AxisSlider : public OnScreenControl {
public:
    bool IsHeld() const { return IsCaptured(); }
    std::string axisName;
    AxisDirection direction = AxisDirection::Horizontal;
    bool invert = false;
    // Off: the value stays where it was released.
    bool springBack = true;
    // Axis units per second on the way back to 0; 0 returns at once.
    float returnSpeed = 0.0f;
    // Optional knob (a child) that follows the value along the slider.
    Ref<Object> handle;

    static void Reflect(ComponentBuilder<AxisSlider>& b);

    float Value() const { return m_value; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    void Follow(const PointerEventData& e);
    void Write(float v);
    void PlaceKnob(float v);
    // Layout units the knob may move either way from the middle.
    float KnobTravel() const;

    float m_value = 0.0f;
    bool m_handleRestKnown = false;
    Vec2 m_handleRest{0.0f};
};

}  // namespace slipway::ui
