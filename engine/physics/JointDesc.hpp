#pragma once
// JointDesc: a joint between two bodies, or between a body and the world, that holds them in the
// relative pose they have when it is created. A joint whose force exceeds breakForce (or whose torque
// exceeds breakTorque) breaks once, is reported and stops acting.
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>

#include "engine/physics/PhysicsIds.hpp"

namespace slipway {

enum class JointType : uint8_t {
    Fixed,  // no relative motion at all
    Hinge,  // turns about one axis through the anchor
};

struct JointDesc {
    JointType type = JointType::Fixed;
    BodyId bodyA;                                                // required
    BodyId bodyB;                                                // null: the joint holds bodyA to the world
    glm::vec3 anchor{0.0f};                                      // in bodyA's frame
    glm::vec3 axis{1, 0, 0};                                     // hinge axis in bodyA's frame
    float breakForce = std::numeric_limits<float>::infinity();   // N
    float breakTorque = std::numeric_limits<float>::infinity();  // N·m about the anchor
    bool collideConnected = false;  // whether the two bodies' solid colliders still touch each other

    // Hinge only. Angles in radians, of bodyA relative to bodyB (or the world) about the axis, zero at
    // creation; a positive motor speed turns bodyA positively about the axis.
    bool useLimits = false;
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;
    bool useMotor = false;
    float motorSpeed = 0.0f;      // rad/s
    float motorMaxTorque = 0.0f;  // N·m

    uint64_t userData = 0;
};

}  // namespace slipway
