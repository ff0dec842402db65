#pragma once
// PhysicsSystem: the world system that runs the physics world in the fixed steps: it moves bodies
// that game code moved, steps the simulation, writes dynamic bodies' poses back to their transforms,
// and calls the components' trigger, collision and joint-break hooks.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RaycastResult.hpp"

namespace slipway {

class Collider;
class Joint;
class Rigidbody;

class PhysicsSystem : public WorldSystem {
public:
    PhysicsSystem() { order = 0; }
    ~PhysicsSystem() override;

    // The world's physics, created on first use.
    static PhysicsSystem& For(World& world);
    PhysicsWorld& Simulation() { return m_world; }

    // One fixed step: game-side changes in, Bullet step, poses out, then the hooks.
    void FixedStep(float fixedDeltaTime) override;

    // All layers but "IgnoreRaycast" (when content names it).
    static uint32_t DefaultRaycastLayers();
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastResult& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 uint32_t layerMask = DefaultRaycastLayers(), bool includeTriggers = false);
    // Every collider on the ray, nearest first; `hits` is cleared first.
    void RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastResult>& hits,
                    float maxDistance = std::numeric_limits<float>::infinity(),
                    uint32_t layerMask = DefaultRaycastLayers(), bool includeTriggers = false);
    void OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                       uint32_t layerMask = kAllLayers, bool includeTriggers = false);

    // Delivers the events collected so far. Components call it after a change that ends overlaps
    // (disabling, destroying), so the exits arrive while both sides still exist. Re-entrant calls
    // (a hook that disables a collider) are folded into the delivery already running.
    void Dispatch();

    // Component bookkeeping.
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Joint& j);
    void Remove(Joint& j);

    // A component's handle as the physics world's user data, and back (null once it is gone).
    static uint64_t Pack(const Component& c) {
        return (uint64_t(c.GetHandle().index) << 32) | c.GetHandle().generation;
    }
    static Component* Unpack(uint64_t userData);

private:
    void DeliverContact(Collider& self, Collider& other, bool trigger, ContactPhase phase);
    void FillResult(const RaycastHit& in, RaycastResult& out);

    PhysicsWorld m_world;
    PhysicsEvents m_events;
    std::vector<RaycastHit> m_hits;
    std::vector<ColliderId> m_overlaps;
    std::vector<Rigidbody*> m_bodies;
    std::vector<Collider*> m_colliders;
    std::vector<Joint*> m_joints;
    bool m_dispatching = false;
    bool m_stepping = false;
};

}  // namespace slipway
