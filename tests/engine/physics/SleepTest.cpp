// Resting bodies sleep, and whatever needs them wakes them: game code's velocities and forces, the
// kinematic body they rest on moving, a joint. Asleep they keep their contacts and trigger overlaps
// (no exit is reported) and rays still find them.
#include <gtest/gtest.h>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "PhysicsTestSupport.hpp"

using namespace slipway;
using namespace slipway::test;

namespace {

constexpr int kSettle = 250;  // 5 s: a second to come to rest, Bullet's two seconds still, and spare

struct Yard {
    PhysicsWorld w;
    ColliderId groundCollider, boxCollider;
    BodyId ground, box;
    EventLog events;

    Yard() {
        ground = Body(w, BodyType::Static, {0, -0.5f, 0}, ShapeDesc::Box({10, 0.5f, 10}), &groundCollider);
        box = Body(w, BodyType::Dynamic, {0, 0.5f, 0}, ShapeDesc::Box({0.5f, 0.5f, 0.5f}), &boxCollider);
    }
    bool Awake(BodyId b) { return w.NativeBody(b)->isActive(); }
};

TEST(PhysicsSleep, ARestingBodySleepsKeepsItsContactAndWakesWhenGameCodeActsOnIt) {
    struct Case {
        const char* what;
        void (*act)(PhysicsWorld&, BodyId);
    };
    const Case cases[] = {
        {"SetVelocity", [](PhysicsWorld& w, BodyId b) { w.SetVelocity(b, {2, 0, 0}); }},
        {"AddForce", [](PhysicsWorld& w, BodyId b) { w.AddForce(b, {200, 0, 0}); }},
        {"AddForce impulse", [](PhysicsWorld& w, BodyId b) { w.AddForce(b, {2, 0, 0}, ForceMode::Impulse); }},
        {"AddTorque", [](PhysicsWorld& w, BodyId b) { w.AddTorque(b, {0, 50, 0}); }},
        {"SetPose", [](PhysicsWorld& w, BodyId b) { w.SetPose(b, {0, 3, 0}, glm::quat(1, 0, 0, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Yard y;
        StepN(y.w, kSettle);
        y.events.Drain(y.w);
        EXPECT_FALSE(y.Awake(y.box)) << "the box did not fall asleep on the ground";
        EXPECT_EQ(y.events.Collisions(y.groundCollider, y.boxCollider, ContactPhase::Enter), 1);
        StepN(y.w, 50);
        y.events.Drain(y.w);
        EXPECT_EQ(y.events.Collisions(y.groundCollider, y.boxCollider, ContactPhase::Exit), 0)
            << "sleeping ended the contact";
        EXPECT_TRUE(y.w.AreTouching(y.groundCollider, y.boxCollider));
        RaycastHit hit;
        ASSERT_TRUE(y.w.Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
        EXPECT_EQ(hit.collider, y.boxCollider);

        const glm::vec3 before = y.w.GetPosition(y.box);
        const glm::quat turnBefore = y.w.GetRotation(y.box);
        c.act(y.w, y.box);
        EXPECT_TRUE(y.Awake(y.box));
        StepN(y.w, 10);
        const bool moved = glm::length(y.w.GetPosition(y.box) - before) > 0.01f ||
                           std::abs(glm::dot(y.w.GetRotation(y.box), turnBefore)) < 0.9999f;
        EXPECT_TRUE(moved) << "the woken box did not move";
    }
}

TEST(PhysicsSleep, WhatRestsOnAMovingMachineOrHangsFromAJointStaysAwake) {
    // On a kinematic platform that starts moving after the box has long been still: it is carried.
    {
        PhysicsWorld w;
        const BodyId platform =
            Body(w, BodyType::Kinematic, {0, -0.5f, 0}, ShapeDesc::Box({3, 0.5f, 3}));
        const BodyId box = Body(w, BodyType::Dynamic, {0, 0.5f, 0}, ShapeDesc::Box({0.5f, 0.5f, 0.5f}));
        StepN(w, kSettle);
        const float x0 = w.GetPosition(box).x;
        for (int i = 1; i <= 50; ++i) {
            w.MoveKinematic(platform, {0.02f * float(i), -0.5f, 0}, glm::quat(1, 0, 0, 0));
            w.Step(PhysicsWorld::kFixedStep);
        }
        EXPECT_GT(w.GetPosition(box).x - x0, 0.5f) << "the platform slid out from under a sleeping box";
    }
    // Held to the world by a joint: awake however still it hangs; free of it, it may sleep again.
    {
        Yard y;
        JointDesc d;
        d.bodyA = y.box;
        const JointId joint = y.w.CreateJoint(d);
        StepN(y.w, kSettle);
        EXPECT_TRUE(y.Awake(y.box)) << "a jointed body fell asleep";
        y.w.DestroyJoint(joint);
        StepN(y.w, kSettle);
        EXPECT_FALSE(y.Awake(y.box));
    }
}

TEST(PhysicsSleep, ATriggerKeepsSeeingASleepingBody) {
    Yard y;
    ColliderId zone;
    Body(y.w, BodyType::Static, {0, 0.5f, 0}, ShapeDesc::Box({2, 2, 2}), &zone, /*isTrigger=*/true);
    StepN(y.w, kSettle);
    y.events.Drain(y.w);
    ASSERT_FALSE(y.Awake(y.box));
    StepN(y.w, 50);
    y.events.Drain(y.w);
    EXPECT_EQ(y.events.Triggers(zone, y.boxCollider, ContactPhase::Enter), 1);
    EXPECT_EQ(y.events.Triggers(zone, y.boxCollider, ContactPhase::Exit), 0);
    EXPECT_TRUE(y.w.AreTouching(zone, y.boxCollider));
}

}  // namespace
