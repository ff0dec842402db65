#pragma once
// PhysicsWorld: the engine's rigid-body simulation (a bridge over Bullet): bodies with colliders,
// triggers, joints, ray casts and overlap queries, stepped by the frame loop one fixed step at a time.
//
// Units are metres, kilograms, seconds and newtons; angles are radians, angular velocities rad/s
// about world axes. Y is up and Z forward in a left-handed frame; rotations use glm's quaternion
// convention, which Bullet shares, so nothing here depends on handedness.
//
// Objects are addressed by small ids (BodyId, ColliderId, JointId) that go stale when their target is
// destroyed. Calls with a stale id are programmer errors: they assert in debug builds and do nothing
// (or return a default) otherwise. Data errors (bad sizes, masses, non-finite poses) log an error and
// fall back to the default named in the message.
//
// Events (trigger and contact enter/exit, joint breaks) collect across Step calls and state changes
// until the caller drains them. Every enter is followed, in a later drain at the latest, by exactly
// one exit for the same pair: disabling, destroying, re-layering or re-flagging a collider (or
// disabling or destroying its body) reports the exits of its overlaps at that moment.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/physics/BodyDesc.hpp"
#include "engine/physics/ColliderDesc.hpp"
#include "engine/physics/ForceMode.hpp"
#include "engine/physics/JointDesc.hpp"
#include "engine/physics/PhysicsEvents.hpp"
#include "engine/physics/PhysicsIds.hpp"
#include "engine/physics/QueryFilter.hpp"
#include "engine/physics/RaycastHit.hpp"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace slipway {

class PhysicsWorld {
public:
    static constexpr float kFixedStep = 0.02f;
    // Ray casts longer than this (an "unlimited" ray included) are cut to it.
    static constexpr float kMaxRayLength = 10000.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- Simulation -------------------------------------------------------------------------------
    // Advances exactly one step of `dt` seconds (the frame loop calls it once per fixed step of
    // kFixedStep; there is no internal sub-stepping). Kinematic moves requested since the last step
    // take effect, then contacts, joints and integration; events of the step are appended.
    void Step(float dt);
    void SetGravity(const glm::vec3& gravity);  // default (0, -9.81, 0)
    glm::vec3 Gravity() const;
    // Layer matrix; every pair of layers collides by default. Overlaps that a change forbids end (exit).
    void SetLayersCollide(uint32_t layerA, uint32_t layerB, bool collide);
    bool LayersCollide(uint32_t layerA, uint32_t layerB) const;

    // Moves the events collected so far into `out` (cleared first). Swaps buffers, so a caller that
    // keeps `out` alive allocates nothing once capacities have grown.
    void DrainEvents(PhysicsEvents& out);
    const PhysicsEvents& PendingEvents() const;

    // --- Bodies -----------------------------------------------------------------------------------
    BodyId CreateBody(const BodyDesc& desc);
    // Destroys the body with its colliders (their overlaps exit) and its joints (not reported as breaks).
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;

    BodyType GetBodyType(BodyId body) const;
    // Switching to Dynamic is refused (with an error) while the body carries a mesh collider.
    void SetBodyType(BodyId body, BodyType type);
    // A disabled body leaves the simulation with its colliders (their overlaps exit) and joints.
    void SetBodyEnabled(BodyId body, bool enabled);
    bool IsBodyEnabled(BodyId body) const;
    uint64_t GetBodyUserData(BodyId body) const;
    void SetBodyUserData(BodyId body, uint64_t userData);

    glm::vec3 GetPosition(BodyId body) const;
    glm::quat GetRotation(BodyId body) const;
    // Teleports: the body is simply there, nothing is swept on the way. A dynamic body keeps its
    // velocity; a kinematic one stops (its velocity reads zero).
    void SetPose(BodyId body, const glm::vec3& position, const glm::quat& rotation);
    // Kinematic bodies: reach this pose during the next Step, moving with the velocity that takes
    // (so dynamic bodies in the way are pushed and carried). Other body types teleport.
    void MoveKinematic(BodyId body, const glm::vec3& position, const glm::quat& rotation);

    float GetMass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    void SetDrag(BodyId body, float linearDrag, float angularDrag);
    float GetLinearDrag(BodyId body) const;
    float GetAngularDrag(BodyId body) const;
    void SetGravityEnabled(BodyId body, bool enabled);
    bool IsGravityEnabled(BodyId body) const;
    // Freezing an axis also clears the velocity along (about) it.
    void SetFreeze(BodyId body, const glm::bvec3& position, const glm::bvec3& rotation);
    glm::bvec3 GetFreezePosition(BodyId body) const;
    glm::bvec3 GetFreezeRotation(BodyId body) const;
    void SetFriction(BodyId body, float friction, float restitution);

    glm::vec3 GetVelocity(BodyId body) const;
    glm::vec3 GetAngularVelocity(BodyId body) const;
    // Velocity of the body's material at a world point (linear plus angular part).
    glm::vec3 GetPointVelocity(BodyId body, const glm::vec3& worldPoint) const;
    // Dynamic bodies only; frozen axes stay zero.
    void SetVelocity(BodyId body, const glm::vec3& velocity);
    void SetAngularVelocity(BodyId body, const glm::vec3& angularVelocity);

    // Dynamic bodies only (others ignore them). Continuous modes act during the next Step.
    void AddForce(BodyId body, const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // At a world point: also turns the body by (point - centre of mass) x force.
    void AddForceAtPosition(BodyId body, const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId body, const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // --- Colliders --------------------------------------------------------------------------------
    // Returns null (with an error) for a shape that cannot be built: a mesh collider without a mesh or
    // on a dynamic body. Sizes that are negative or not finite are logged and replaced by the defaults.
    ColliderId AddCollider(BodyId body, const ColliderDesc& desc);
    // Its overlaps exit.
    void DestroyCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;

    BodyId GetColliderBody(ColliderId collider) const;
    const ShapeDesc& GetColliderShape(ColliderId collider) const;
    // Resizes in place; overlaps carry on (they end at the next step if the new shape no longer touches).
    void SetColliderShape(ColliderId collider, const ShapeDesc& shape);
    void SetColliderLocalPose(ColliderId collider, const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 GetColliderLocalPosition(ColliderId collider) const;
    glm::quat GetColliderLocalRotation(ColliderId collider) const;
    // World pose of the collider: its body's pose times its local pose.
    glm::vec3 GetColliderWorldPosition(ColliderId collider) const;
    glm::quat GetColliderWorldRotation(ColliderId collider) const;
    // Each of these ends the collider's overlaps (exit) when it changes anything; they start again at
    // the next step if still allowed.
    void SetColliderEnabled(ColliderId collider, bool enabled);
    void SetColliderLayer(ColliderId collider, uint32_t layer);
    void SetColliderTrigger(ColliderId collider, bool isTrigger);
    bool IsColliderEnabled(ColliderId collider) const;
    uint32_t GetColliderLayer(ColliderId collider) const;
    bool IsColliderTrigger(ColliderId collider) const;
    uint64_t GetColliderUserData(ColliderId collider) const;
    void SetColliderUserData(ColliderId collider, uint64_t userData);
    // Whether the two colliders overlap (trigger) or touch (solid) as of the last step.
    bool AreTouching(ColliderId a, ColliderId b) const;

    // --- Joints -----------------------------------------------------------------------------------
    // Returns null (with an error) when bodyA is missing or both ends are the same body.
    JointId CreateJoint(const JointDesc& desc);
    void DestroyJoint(JointId joint);
    bool IsValid(JointId joint) const;
    bool IsJointBroken(JointId joint) const;
    // The constraint force (N) and torque about the anchor (N·m) of the last step; 0 once broken.
    float GetJointForce(JointId joint) const;
    float GetJointTorque(JointId joint) const;
    // Hinge: the angle of bodyA relative to bodyB (or the world) about the axis (radians, 0 at creation).
    float GetHingeAngle(JointId joint) const;
    void SetJointBreakForce(JointId joint, float breakForce, float breakTorque);
    void SetHingeMotor(JointId joint, bool enabled, float speed, float maxTorque);
    void SetHingeLimits(JointId joint, bool enabled, float lowerAngle, float upperAngle);
    uint64_t GetJointUserData(JointId joint) const;

    // --- Queries ----------------------------------------------------------------------------------
    // Nearest hit along the ray within maxDistance; `direction` need not be unit length. A ray that
    // starts inside a solid shape does not report that shape.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 const QueryFilter& filter = {}) const;
    // Every collider the ray meets (its nearest hit on each), sorted by distance; `hits` is cleared first.
    void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                    std::vector<RaycastHit>& hits, const QueryFilter& filter = {}) const;
    // Colliders touching the volume; `out` is cleared first, each collider appears once.
    void OverlapSphere(const glm::vec3& center, float radius, std::vector<ColliderId>& out,
                       const QueryFilter& filter = {}) const;
    void OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                    std::vector<ColliderId>& out, const QueryFilter& filter = {}) const;

    // --- For engine parts built on Bullet directly (the vehicle controller) ------------------------
    btDiscreteDynamicsWorld& Native();
    // Null for a stale id.
    btRigidBody* NativeBody(BodyId body);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace slipway
