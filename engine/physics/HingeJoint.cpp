/*
 * Adds the hinge's axis, limits and motor to the joint the base class makes, converting degrees to
 * radians on the way in and back on the way out. The fields reach the world through Describe when
 * the joint is made, and through the two setters while it exists.
 */
#include "engine/physics/HingeJoint.hpp"

#include "engine/physics/PhysicsSystem.hpp"

namespace slipway {

void JointLimits::Reflect(TypeBuilder<JointLimits>& b) {
    SLIPWAY_FIELD(b, min);
    SLIPWAY_FIELD(b, max);
}

void JointMotor::Reflect(TypeBuilder<JointMotor>& b) {
    SLIPWAY_FIELD(b, targetVelocity);
    SLIPWAY_FIELD(b, force);
}

void HingeJoint::Reflect(ComponentBuilder<HingeJoint>& b) {
    SLIPWAY_FIELD(b, axis);
    SLIPWAY_FIELD(b, useLimits);
    SLIPWAY_FIELD(b, limits);
    SLIPWAY_FIELD(b, useMotor);
    SLIPWAY_FIELD(b, motor);
}

void HingeJoint::Describe(JointDesc& d) const {
    d.type = JointType::Hinge;
    d.axis = axis;
    d.useLimits = useLimits;
    d.lowerAngle = glm::radians(limits.min);
    d.upperAngle = glm::radians(limits.max);
    d.useMotor = useMotor;
    d.motorSpeed = glm::radians(motor.targetVelocity);
    d.motorMaxTorque = motor.force;
}

float HingeJoint::angle() const {
    if (!Id() || !System()) return 0.0f;
    return glm::degrees(System()->Simulation().GetHingeAngle(Id()));
}

// The fields are stored even when no joint exists yet, so Describe picks them up later. A target
// of 180 degrees per second is sent as about 3.14 rad/s.
void HingeJoint::SetMotor(bool enabled, const JointMotor& m) {
    useMotor = enabled;
    motor = m;
    if (Id() && System())
        System()->Simulation().SetHingeMotor(Id(), enabled, glm::radians(m.targetVelocity), m.force);
}

void HingeJoint::SetLimits(bool enabled, const JointLimits& l) {
    useLimits = enabled;
    limits = l;
    if (Id() && System())
        System()->Simulation().SetHingeLimits(Id(), enabled, glm::radians(l.min), glm::radians(l.max));
}

}  // namespace slipway
