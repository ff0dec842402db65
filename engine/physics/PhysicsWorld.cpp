#include "engine/physics/PhysicsWorldImpl.hpp"

// The world itself: stepping, gravity, layers, events and the Bullet objects behind it. Bodies,
// colliders, joints and queries are in PhysicsWorld<Concept>.cpp beside this file.
namespace slipway {

// --- PhysicsWorld ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl in order to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    m_impl->Step(dt);
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!Finite(gravity)) {
        Log::Error("physics: gravity ({}, {}, {}) is not finite; keeping the current gravity", gravity.x,
                   gravity.y, gravity.z);
        return;
    }
    Impl& w = *m_impl;
    w.world.setGravity(ToBt(gravity));
    for (uint32_t i = 0; i < w.bodies.Capacity(); ++i)
        if (w.bodies.IsLive(i)) {
            w.ApplyGravity(w.bodies[i]);
            Impl::Wake(w.bodies[i]);
        }
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(m_impl->world.getGravity());
}

void PhysicsWorld::SetLayersCollide(uint32_t layerA, uint32_t layerB, bool collide) {
    Impl& w = *m_impl;
    if (layerA >= LayerMatrix::kLayerCount || layerB >= LayerMatrix::kLayerCount) {
        Log::Error("physics: layers {} and {} must both be 0..31; the layer matrix is unchanged", layerA,
                   layerB);
        return;
    }
    if (w.layers.Collide(layerA, layerB) == collide) return;
    w.layers.Set(layerA, layerB, collide);
    if (!collide) {
        w.tracker.DropWhere(
            [&](const ContactTracker::Contact& c) {
                const ColliderRec* x = w.colliders.Find(c.a);
                const ColliderRec* y = w.colliders.Find(c.b);
                return x && y && !w.layers.Collide(x->layer, y->layer);
            },
            w.events);
    }
    // Existing broadphase pairs were filtered with the old matrix.
    for (uint32_t i = 0; i < w.bodies.Capacity(); ++i)
        if (w.bodies.IsLive(i)) w.Rebuild(i);
}

bool PhysicsWorld::LayersCollide(uint32_t layerA, uint32_t layerB) const {
    return m_impl->layers.Collide(layerA, layerB);
}

void PhysicsWorld::DrainEvents(PhysicsEvents& out) {
    // Emptied before the swaps, so the pending lists take over empty vectors whose memory is
    // reused. Events raised while the caller works through its batch collect separately for the
    // next call.
    out.Clear();
    std::swap(out.triggers, m_impl->events.triggers);
    std::swap(out.collisions, m_impl->events.collisions);
    std::swap(out.jointBreaks, m_impl->events.jointBreaks);
}

const PhysicsEvents& PhysicsWorld::PendingEvents() const {
    return m_impl->events;
}

btDiscreteDynamicsWorld& PhysicsWorld::Native() {
    return m_impl->world;
}

btRigidBody* PhysicsWorld::NativeBody(BodyId id) {
    // A stale id simply gives null here, without the assert in Body. The pointer is good until the
    // body is destroyed.
    BodyRec* b = m_impl->bodies.Find(id);
    return b ? b->rb.get() : nullptr;
}

}  // namespace slipway
