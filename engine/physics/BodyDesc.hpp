#pragma once
// BodyDesc: everything a rigid body starts with. Bodies carry colliders; their pose is the pose of the
// body's origin, which is also its centre of mass.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace slipway {

enum class BodyType : uint8_t {
    Static,     // never moves by itself; may be placed with SetPose
    Kinematic,  // moved by the caller (MoveKinematic), pushes dynamic bodies, is not pushed back
    Dynamic,    // simulated: gravity, forces, contacts and joints move it
};

struct BodyDesc {
    BodyType type = BodyType::Static;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};         // m/s, dynamic bodies only
    glm::vec3 angularVelocity{0.0f};  // rad/s about the world axes, dynamic bodies only
    float mass = 1.0f;                // kg, dynamic bodies only; must be > 0
    // Velocity decays as dv/dt = -drag * v (applied per step as v /= 1 + drag * dt). 0 = none.
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Per world axis: a frozen axis keeps its position (or rotation about it) under every influence.
    glm::bvec3 freezePosition{false};
    glm::bvec3 freezeRotation{false};
    // Surface response for contacts of this body's colliders. Bullet multiplies the two frictions and
    // the two restitutions of a contact.
    float friction = 0.6f;
    float restitution = 0.0f;
    bool enabled = true;
    uint64_t userData = 0;
};

}  // namespace slipway
