#pragma once
// PhysicsEvents: what the world reports for the caller to deliver: trigger overlaps and contacts that
// began or ended, and joints that broke. Every enter is matched by exactly one exit, including when an
// overlap ends because a collider was disabled, destroyed, moved to another layer or made (non-)trigger.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/PhysicsIds.hpp"

namespace slipway {

enum class ContactPhase : uint8_t { Enter, Exit };

// One event per overlapping pair. `trigger` is a trigger collider; `other` may be a trigger too
// (trigger volumes see each other), in which case `trigger` is the one with the lower id.
struct TriggerEvent {
    ColliderId trigger;
    ColliderId other;
    uint64_t triggerUserData = 0;
    uint64_t otherUserData = 0;
    ContactPhase phase = ContactPhase::Enter;
};

// A solid contact between two colliders of different bodies, at least one of them dynamic. `a` has the
// lower id. Point and normal (from b towards a) describe the first contact point; exits repeat the last.
struct CollisionEvent {
    ColliderId a;
    ColliderId b;
    uint64_t userDataA = 0;
    uint64_t userDataB = 0;
    ContactPhase phase = ContactPhase::Enter;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

struct JointBreakEvent {
    JointId joint;
    uint64_t userData = 0;
    float force = 0.0f;       // N, the constraint force in the step that broke it
    float torque = 0.0f;      // N·m, the constraint torque about the anchor in that step
    float breakForce = 0.0f;  // the joint's threshold, N
};

struct PhysicsEvents {
    std::vector<TriggerEvent> triggers;
    std::vector<CollisionEvent> collisions;
    std::vector<JointBreakEvent> jointBreaks;

    void Clear() {
        triggers.clear();
        collisions.clear();
        jointBreaks.clear();
    }
    bool Empty() const { return triggers.empty() && collisions.empty() && jointBreaks.empty(); }
};

}  // namespace slipway
