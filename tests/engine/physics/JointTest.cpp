// Joints: fixed joints hold and break under their load, hinges turn about their axis only, with limits
// and motors in the same angle convention as the body's rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "PhysicsTestSupport.hpp"

using namespace slipway;
using namespace slipway::test;

namespace {

// Builds a free dynamic box of the given mass, 0.5 m on a side because ShapeDesc::Box takes half
// extents. The mass goes in through the BodyDesc, which the shared Body helper gives no way to
// set.
BodyId Weight(PhysicsWorld& w, float mass, const glm::vec3& at) {
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.mass = mass;
    d.position = at;
    const BodyId b = w.CreateBody(d);
    w.AddCollider(b, ShapeDesc::Box(glm::vec3(0.25f)));
    return b;
}

// Angle of rotation q about a unit axis (the twist part), in (-pi, pi].
float TwistAbout(glm::quat q, const glm::vec3& axis) {
    // Making w non-negative keeps the half angle within a quarter turn either way. For -0.5 rad
    // stored as its negated twin, w is -0.969 and the dot product 0.247: unflipped, atan2 would
    // give 2.89 and the result 5.78, a full turn too much; flipped, it gives -0.5.
    if (q.w < 0.0f) q = -q;  // q and -q are the same rotation
    return 2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), axis), q.w);
}

}  // namespace

TEST(PhysicsJoint, FixedJointBreaksOnceUnderAHeavyLoadOnly) {
    struct Case {
        // The two masses weigh 98.1 N and 981 N, well to either side of the 500 N break force, so
        // solver noise cannot change which case breaks.
        float mass;
        bool breaks;
    } cases[] = {{10.0f, false}, {100.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        PhysicsWorld w;
        EventLog log;
        const BodyId weight = Weight(w, c.mass, {0, 5, 0});
        JointDesc d;
        d.bodyA = weight;  // held to the world at its own centre
        d.breakForce = 500.0f;
        d.userData = 77;
        // bodyB is left at its default, which ties the weight to the world instead of to another
        // body.
        const JointId joint = w.CreateJoint(d);
        // A hundred steps are 2 s, time enough for a released weight to fall from y = 5 to far
        // below zero. Draining after each step collects every break event, so a second report of
        // the same break would show up in the count.
        for (int i = 0; i < 100; ++i) {
            w.Step(PhysicsWorld::kFixedStep);
            log.Drain(w);
        }
        EXPECT_EQ(w.IsJointBroken(joint), c.breaks);
        // Stops the test on a wrong count, because breaks[0] is read below and would not exist in
        // an empty log.
        ASSERT_EQ(log.breaks.size(), c.breaks ? 1u : 0u);
        if (c.breaks) {
            const JointBreakEvent& e = log.breaks[0];
            EXPECT_EQ(e.joint, joint);
            EXPECT_EQ(e.userData, 77u);
            EXPECT_EQ(e.breakForce, 500.0f);
            // The event carries the load that broke the joint, so it must exceed the limit as well
            // as lie near the 981 N weight.
            EXPECT_GT(e.force, 500.0f);
            EXPECT_NEAR(e.force, c.mass * 9.81f, 0.05f * c.mass * 9.81f) << "the force holding the weight";
            EXPECT_LT(w.GetPosition(weight).y, 0.0f) << "a broken joint holds nothing";
            EXPECT_EQ(w.GetJointForce(joint), 0.0f);
        } else {
            EXPECT_NEAR(w.GetPosition(weight).y, 5.0f, 0.01f);
            EXPECT_NEAR(w.GetJointForce(joint), c.mass * 9.81f, 0.05f * c.mass * 9.81f);
        }
    }
}

TEST(PhysicsJoint, BreakTorqueCountsTheLeverArm) {
    // A 20 kg weight held 2 m to the side of its anchor: about 196 N, but about 392 N·m.
    PhysicsWorld w;
    EventLog log;
    const BodyId weight = Weight(w, 20.0f, {2, 5, 0});
    JointDesc d;
    d.bodyA = weight;
    // The anchor is an offset from the body: with the weight at x = 2, -2 puts the anchor at (0,
    // 5, 0), giving a 2 m lever arm.
    d.anchor = {-2, 0, 0};
    // Set far above the 196 N load so that only the torque limit of 300 can be what breaks the
    // joint.
    d.breakForce = 1000.0f;
    d.breakTorque = 300.0f;
    const JointId joint = w.CreateJoint(d);
    for (int i = 0; i < 20; ++i) {
        w.Step(PhysicsWorld::kFixedStep);
        log.Drain(w);
    }
    ASSERT_EQ(log.breaks.size(), 1u);
    EXPECT_LT(log.breaks[0].force, 250.0f);
    EXPECT_GT(log.breaks[0].torque, 300.0f);
    // The ceiling is the static torque of 392.4 plus 10 percent, about 432, so a torque measured
    // with the wrong arm or a solver spike fails here.
    EXPECT_LT(log.breaks[0].torque, 20.0f * 9.81f * 2.0f * 1.1f);
    EXPECT_TRUE(w.IsJointBroken(joint));
}

TEST(PhysicsJoint, FixedJointCarriesABodyAlongWithAnother) {
    PhysicsWorld w;
    // Without gravity, the joint is the only thing that can move the load, so its final position
    // measures the joint alone.
    w.SetGravity({0, 0, 0});
    const BodyId hook = Body(w, BodyType::Kinematic, {0, 3, 0}, ShapeDesc::Box(glm::vec3(0.2f)));
    const BodyId load = Weight(w, 50.0f, {0, 2, 0});
    JointDesc d;
    d.bodyA = load;
    d.bodyB = hook;
    w.CreateJoint(d);
    for (int i = 1; i <= 50; ++i) {
        // Each target lies 0.04 m further on, and counting from 1 makes the last one x = 2. The
        // load starts 1 m below the hook and should keep that offset.
        w.MoveKinematic(hook, {0.04f * i, 3, 0}, glm::quat(1, 0, 0, 0));
        w.Step(PhysicsWorld::kFixedStep);
    }
    EXPECT_NEAR(w.GetPosition(load).x, 2.0f, 0.05f);
    EXPECT_NEAR(w.GetPosition(load).y, 2.0f, 0.05f);
}

TEST(PhysicsJoint, HingeSwingsAboutItsAxisAndReportsItsAngle) {
    PhysicsWorld w;
    // A pendulum 1 m to the +x side of a world hinge about z; gravity swings it down.
    const BodyId bob = Weight(w, 1.0f, {1, 0, 0});
    JointDesc d;
    d.type = JointType::Hinge;
    d.bodyA = bob;
    // Puts the hinge at the world origin, which is why the length of the bob's position below is
    // the length of the pendulum arm.
    d.anchor = {-1, 0, 0};
    d.axis = {0, 0, 1};
    const JointId hinge = w.CreateJoint(d);
    float lowest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        w.Step(PhysicsWorld::kFixedStep);
        const glm::vec3 p = w.GetPosition(bob);
        EXPECT_NEAR(glm::length(p), 1.0f, 0.02f);
        EXPECT_NEAR(p.z, 0.0f, 1e-3f);
        // The body turns only about z, by the angle the hinge reports.
        const glm::quat q = w.GetRotation(bob);
        EXPECT_NEAR(TwistAbout(q, {0, 0, 1}), w.GetHingeAngle(hinge), 2e-3f);
        // In a unit quaternion w² + z² reaches 1 only when x and y are zero, so this catches any
        // tilt out of the swing plane that the twist angle alone would not show.
        EXPECT_NEAR(std::fabs(q.w * q.w + q.z * q.z), 1.0f, 1e-3f);
        // The bob passes the bottom after about 0.6 s and is climbing the far side when the 1.2 s
        // end, so the lowest point has to be remembered along the way.
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, -0.9f);
    EXPECT_LT(w.GetHingeAngle(hinge), 0.0f) << "swinging down from +x turns it negatively about +z";
}

TEST(PhysicsJoint, HingeLimitsAndMotorUseTheSameAngle) {
    struct Case {
        const char* name;
        bool limits;
        float lower, upper;
        float motorSpeed;
        float expectMin, expectMax;  // angle after 2 s
    } cases[] = {
        {"motor turns positively", false, 0, 0, 1.0f, 1.8f, 2.2f},
        {"motor turns negatively", false, 0, 0, -1.0f, -2.2f, -1.8f},
        {"limit stops the motor", true, -0.5f, 0.3f, 1.0f, 0.2f, 0.4f},
        {"lower limit stops it the other way", true, -0.5f, 0.3f, -1.0f, -0.6f, -0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        w.SetGravity({0, 0, 0});
        const BodyId wheel = Weight(w, 1.0f, {0, 0, 0});
        JointDesc d;
        d.type = JointType::Hinge;
        d.bodyA = wheel;
        d.axis = {0, 1, 0};
        d.useLimits = c.limits;
        d.lowerAngle = c.lower;
        d.upperAngle = c.upper;
        d.useMotor = true;
        d.motorSpeed = c.motorSpeed;
        d.motorMaxTorque = 50.0f;
        const JointId hinge = w.CreateJoint(d);
        // A hundred steps are 2 s: at 1 rad/s the free motor reaches about 2 rad, while the
        // limited one must stop near 0.3 or, running backwards, near -0.5.
        StepN(w, 100);
        const float angle = w.GetHingeAngle(hinge);
        EXPECT_GE(angle, c.expectMin);
        EXPECT_LE(angle, c.expectMax);
        // Ties the hinge angle to the body's own rotation, so a flipped sign in limits, motor or
        // readout cannot go unnoticed.
        EXPECT_NEAR(TwistAbout(w.GetRotation(wheel), {0, 1, 0}), angle, 2e-3f);
    }
}

TEST(PhysicsJoint, DestroyingABodyTakesItsJointsAndBadJointsAreRefused) {
    PhysicsWorld w;
    const BodyId a = Weight(w, 1.0f, {0, 0, 0});
    const BodyId b = Weight(w, 1.0f, {1, 0, 0});
    JointDesc d;
    d.bodyA = a;
    d.bodyB = b;
    const JointId joint = w.CreateJoint(d);
    w.DestroyBody(b);
    // Destroying one of its bodies must also retire the joint, leaving the id held here stale.
    EXPECT_FALSE(w.IsValid(joint));
    StepN(w, 5);
    // The surviving body has to fall freely, not stay pinned by a leftover constraint.
    EXPECT_LT(w.GetPosition(a).y, 0.0f);

    // Joining a body to itself is refused with an id that tests false.
    d.bodyB = a;
    EXPECT_FALSE(w.CreateJoint(d));
    // The world may stand in for bodyB, as in the tests above, but an empty bodyA is refused even
    // when bodyB is valid.
    d.bodyA = BodyId{};
    d.bodyB = a;
    EXPECT_FALSE(w.CreateJoint(d));
}
