#pragma once
// WheeledVehicleController: drives a Rigidbody on ray-cast wheels. Each wheel is a child object (its
// rest pose gives where the wheel sits with the suspension fully out); every fixed step a ray from the
// top of its travel finds the ground, a spring and damper push the body up at the contact, and the tyre
// pushes along and across the ground there, limited by friction. The visual wheel objects are moved
// along their travel, steered and spun to match.
//
// Game code writes the four inputs; the controller reads them every fixed step. Units: metres, seconds,
// kilograms, newtons; angles in degrees. +Z is forward and +Y up in the vehicle's own frame.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/MathUtil.hpp"
#include "engine/core/Ref.hpp"

namespace slipway {

class Rigidbody;

struct VehicleWheel {
    // The visual wheel: moved along the suspension, turned by the steering and spun as it rolls.
    Ref<Object> wheel;
    bool steer = false;     // turned by the steering input
    bool drive = false;     // pushed by the throttle
    bool handbrake = true;  // locked by the handbrake

    static void Reflect(TypeBuilder<VehicleWheel>& b);
};

class WheeledVehicleController : public Component {
public:
    std::vector<VehicleWheel> wheels;

    float wheelRadius = 0.45f;             // m
    float suspensionTravel = 0.3f;         // m the wheel moves up from its rest pose
    float suspensionStiffness = 40000.0f;  // N per metre of compression, per wheel
    float suspensionDamping = 3000.0f;     // N per m/s of compression speed, per wheel
    float maxSteerAngle = 30.0f;           // degrees at steering input ±1
    float motorForce = 9000.0f;            // N at throttle ±1, shared by the driven wheels
    float brakeForce = 12000.0f;           // N at brake 1, shared by all wheels
    float handbrakeForce = 14000.0f;       // N at handbrake 1, shared by the handbrake wheels
    float rollingResistance = 600.0f;      // N against the motion while coasting
    float maxForwardSpeed = 12.0f;         // m/s; the motor stops pushing beyond it
    float maxReverseSpeed = 4.0f;          // m/s
    float tyreFriction = 1.0f;             // friction coefficient: tyre force ≤ this × wheel load
    // How fast a sideways slide is taken out (per second); the tyre's grip still caps it.
    float lateralGrip = 12.0f;
    // 0 applies the tyre forces at the ground (the body rolls in turns), 1 at the height of the
    // centre of mass (no roll).
    float rollStability = 0.8f;

    // Inputs. Steering −1 (left) … 1 (right), clamped; throttle −1 … 1, negative drives backwards;
    // brake and handbrake 0 … 1. A value that is not a number counts as 0.
    float steerInput = 0.0f;
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float handbrakeInput = 0.0f;

    static void Reflect(ComponentBuilder<WheeledVehicleController>& b);

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Degrees the wheel is steered now (positive to the right); 0 for an index out of range.
    float GetWheelSteerAngle(int index) const;
    bool IsWheelGrounded(int index) const;
    // Forward speed along the vehicle's heading, m/s (negative while reversing).
    float ForwardSpeed() const;

private:
    struct WheelState {
        Vec3 rest{0.0f};  // local to the vehicle root, with the suspension fully out
        Quat restRotation{1, 0, 0, 0};
        float compression = 0.0f;  // m
        float steerAngle = 0.0f;   // degrees
        float spin = 0.0f;         // degrees
        bool grounded = false;
    };

    Rigidbody* Body();
    void CaptureWheels();

    std::vector<WheelState> m_state;
    bool m_captured = false;
};

}  // namespace slipway
