#pragma once
// SteeringWheel: an on-screen wheel the player turns by dragging around its centre. It reports its
// angle over the maximum angle as an axis from -1 (full left) to 1 (full right), optionally writes it
// to a virtual axis, and turns back to straight ahead when let go.
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/OnScreenControl.hpp"

namespace slipway::ui {

class SteeringWheel : public OnScreenControl {
public:
    bool IsHeld() const { return IsCaptured(); }
    static constexpr float kDefaultMaximumAngle = 200.0f;

    // Degrees either way from straight ahead.
    float maximumSteeringAngle = kDefaultMaximumAngle;
    // Degrees per second on the way back to straight ahead; 0 returns at once.
    float wheelReleasedSpeed = 300.0f;
    // Also written as a virtual axis when not empty.
    std::string axisName;

    static void Reflect(ComponentBuilder<SteeringWheel>& b);

    // Degrees; positive is turned clockwise on screen (to the right). The wheel's own object turns with
    // it (local z rotation of minus this angle), for drawing.
    float Angle() const { return m_angle; }
    // Angle / maximumSteeringAngle, -1 … 1.
    float GetClampedValue() const;
    // Back to straight ahead at once, letting go of any finger.
    void ResetWheel();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    // The finger's angle about the centre in degrees; false when too near the centre to tell.
    bool PointerAngle(const PointerEventData& e, float& degrees) const;
    void SetAngle(float degrees);

    float m_angle = 0.0f;
    float m_lastPointerAngle = 0.0f;
    bool m_hasPointerAngle = false;
};

}  // namespace slipway::ui
