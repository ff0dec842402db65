#pragma once
// HingeJoint: lets its Rigidbody turn about `axis` (in the object's frame, through the anchor) relative
// to the connected body (or the world), optionally within limits and driven by a motor. Angles are
// degrees here, as elsewhere in game code.
#include "engine/physics/Joint.hpp"

namespace slipway {

struct JointLimits {
    float min = 0.0f;  // degrees
    float max = 0.0f;
    static void Reflect(TypeBuilder<JointLimits>& b);
};

struct JointMotor {
    float targetVelocity = 0.0f;  // degrees per second
    float force = 0.0f;           // the most torque it may use, N·m
    static void Reflect(TypeBuilder<JointMotor>& b);
};

class HingeJoint : public Joint {
public:
    static void Reflect(ComponentBuilder<HingeJoint>& b);

    Vec3 axis{1, 0, 0};
    bool useLimits = false;
    JointLimits limits;
    bool useMotor = false;
    JointMotor motor;

    // The body's turn about the axis since the joint was made, degrees.
    float angle() const;
    // Apply at once (the fields alone are read when the joint is made).
    void SetMotor(bool enabled, const JointMotor& m);
    void SetLimits(bool enabled, const JointLimits& l);

protected:
    void Describe(JointDesc& d) const override;
};

}  // namespace slipway
