#pragma once
// Shared helpers for the physics tests: building bodies in one line and checking that every enter
// event is matched by one exit.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsWorld.hpp"

namespace slipway::test {

inline BodyId Body(PhysicsWorld& w, BodyType type, const glm::vec3& position, const ShapeDesc& shape,
                   ColliderId* collider = nullptr, bool isTrigger = false, uint32_t layer = 0) {
    BodyDesc d;
    d.type = type;
    d.position = position;
    // Removes angular damping so that spin in a test comes only from what the test does.
    d.angularDrag = 0.0f;
    const BodyId b = w.CreateBody(d);
    ColliderDesc c(shape);
    c.isTrigger = isTrigger;
    c.layer = layer;
    const ColliderId id = w.AddCollider(b, c);
    if (collider) *collider = id;
    return b;
}

inline void StepN(PhysicsWorld& w, int steps) {
    for (int i = 0; i < steps; ++i) w.Step(PhysicsWorld::kFixedStep);
}

// Drains the world's events and keeps them; fails the test at once if a pair enters twice or exits
// without having entered.
class EventLog {
public:
    void Drain(PhysicsWorld& w) {
        w.DrainEvents(m_buffer);
        for (const TriggerEvent& e : m_buffer.triggers) {
            Track(e.trigger, e.other, e.phase);
            triggers.push_back(e);
        }
        for (const CollisionEvent& e : m_buffer.collisions) {
            Track(e.a, e.b, e.phase);
            collisions.push_back(e);
        }
        for (const JointBreakEvent& e : m_buffer.jointBreaks) breaks.push_back(e);
    }
    int Triggers(ColliderId trigger, ColliderId other, ContactPhase phase) const {
        int n = 0;
        for (const TriggerEvent& e : triggers)
            if (e.phase == phase &&
                ((e.trigger == trigger && e.other == other) || (e.trigger == other && e.other == trigger)))
                ++n;
        return n;
    }
    int Collisions(ColliderId a, ColliderId b, ContactPhase phase) const {
        int n = 0;
        for (const CollisionEvent& e : collisions)
            if (e.phase == phase && ((e.a == a && e.b == b) || (e.a == b && e.b == a))) ++n;
        return n;
    }
    size_t OpenPairs() const {
        size_t n = 0;
        for (auto& [key, inside] : m_inside) n += inside ? 1 : 0;
        return n;
    }
    void Clear() {
        triggers.clear();
        collisions.clear();
        breaks.clear();
    }

    std::vector<TriggerEvent> triggers;
    std::vector<CollisionEvent> collisions;
    std::vector<JointBreakEvent> breaks;

private:
    void Track(ColliderId a, ColliderId b, ContactPhase phase) {
        // Orders the two ids so that (a, b) and (b, a) share one entry.
        auto key = a < b ? std::pair{a.Key(), b.Key()} : std::pair{b.Key(), a.Key()};
        // A pair not seen before is inserted as false, meaning outside, so a first event that is
        // an exit fails.
        bool& inside = m_inside[key];
        if (phase == ContactPhase::Enter) {
            EXPECT_FALSE(inside) << "pair entered twice without an exit";
            inside = true;
        } else {
            EXPECT_TRUE(inside) << "pair exited without having entered";
            inside = false;
        }
    }
    PhysicsEvents m_buffer;
    std::map<std::pair<uint64_t, uint64_t>, bool> m_inside;
};

}  // namespace slipway::test
