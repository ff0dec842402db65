// Rigid-body motion: gravity, forces and their modes, freezing, drag, kinematic moves and teleports.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "PhysicsTestSupport.hpp"
#include "engine/core/Log.hpp"

using namespace slipway;
using namespace slipway::test;

namespace {
// The tests below count in steps of 0.02 s, so 50 steps make one second.
constexpr float kDt = PhysicsWorld::kFixedStep;

// Makes a unit cube at the origin. Angular drag is zeroed so that torque results match the plain
// formulas, and gravity is off unless asked for. A test that makes two of these has to move one
// away, or they would overlap.
BodyId FreeBody(PhysicsWorld& w, float mass = 1.0f, bool gravity = false) {
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.mass = mass;
    d.useGravity = gravity;
    d.angularDrag = 0.0f;
    const BodyId b = w.CreateBody(d);
    w.AddCollider(b, ShapeDesc::Box(glm::vec3(0.5f)));
    return b;
}
}  // namespace

TEST(PhysicsBody, FallsWithVelocityGTimesT) {
    struct Case {
        const char* name;
        bool bodyGravity;
        glm::vec3 worldGravity;
        float mass;
    } cases[] = {
        {"default gravity", true, {0, -9.81f, 0}, 1.0f},
        {"heavy body falls alike", true, {0, -9.81f, 0}, 250.0f},
        {"changed world gravity", true, {0, -2.0f, 0}, 1.0f},
        {"gravity off for the body", false, {0, -9.81f, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        w.SetGravity(c.worldGravity);
        const BodyId b = FreeBody(w, c.mass, c.bodyGravity);
        const glm::vec3 g = c.bodyGravity ? c.worldGravity : glm::vec3(0.0f);
        // After 50 steps at -9.81 the velocity is -9.81 m/s and the body has dropped 4.905 + 0.098
        // = 5.003 m, whatever its mass.
        for (int n = 1; n <= 50; ++n) {
            w.Step(kDt);
            EXPECT_NEAR(w.GetVelocity(b).y, g.y * n * kDt, 1e-4f * (1 + n));
        }
        // Semi-implicit Euler: y(t) = g t^2 / 2 plus half a step's worth of g t.
        EXPECT_NEAR(w.GetPosition(b).y, 0.5f * g.y * 1.0f + 0.5f * g.y * kDt, 1e-3f);
    }
}

// The weight has to follow the new mass. Had it kept the force for 1 kg, the 40 kg body would
// reach just -4.905 / 40, about -0.12 m/s, in these 25 steps.
TEST(PhysicsBody, MassChangeKeepsGravityAnAcceleration) {
    PhysicsWorld w;
    const BodyId b = FreeBody(w, 1.0f, true);
    w.SetMass(b, 40.0f);
    StepN(w, 25);
    EXPECT_NEAR(w.GetVelocity(b).y, -9.81f * 0.5f, 1e-3f);
}

TEST(PhysicsBody, SameForceMovesHeavierBodyLess) {
    PhysicsWorld w;
    const BodyId light = FreeBody(w, 1.0f);
    const BodyId heavy = FreeBody(w, 4.0f);
    w.SetPose(heavy, {10, 0, 0}, glm::quat(1, 0, 0, 0));
    for (int i = 0; i < 50; ++i) {
        // Forces are added anew before each step: over one second 10 N give 10 / 1 = 10 m/s to the
        // light body and 10 / 4 = 2.5 to the heavy one.
        w.AddForce(light, {10, 0, 0});
        w.AddForce(heavy, {10, 0, 0});
        w.Step(kDt);
    }
    // v = F / m * t, and forces are used up by each step (nothing carries over).
    EXPECT_NEAR(w.GetVelocity(light).x, 10.0f, 1e-3f);
    EXPECT_NEAR(w.GetVelocity(heavy).x, 2.5f, 1e-3f);
    // Ten steps without a push: a leftover force would show here as extra speed.
    StepN(w, 10);
    EXPECT_NEAR(w.GetVelocity(light).x, 10.0f, 1e-3f);
}

TEST(PhysicsBody, ForceModesScaleByMassAndTimeAsNamed) {
    // For the 2 kg body the four modes give 0.04, 0.08, 2 and 4 m/s. Force and Acceleration are
    // scaled by the step time, Impulse and VelocityChange act in full at once, and Force and
    // Impulse are divided by the mass.
    struct Case {
        ForceMode mode;
        float expectedDv;  // for 4 units along x on a 2 kg body, after one step
    } cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * kDt},
        {ForceMode::Acceleration, 4.0f * kDt},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        PhysicsWorld w;
        const BodyId b = FreeBody(w, 2.0f);
        w.AddForce(b, {4, 0, 0}, c.mode);
        w.Step(kDt);
        EXPECT_NEAR(w.GetVelocity(b).x, c.expectedDv, 1e-4f);

        // Angular counterparts on the same body: impulse and force divide by the inertia, the others not.
        PhysicsWorld w2;
        const BodyId s = FreeBody(w2, 2.0f);
        w2.AddTorque(s, {0, 3, 0}, c.mode);
        w2.Step(kDt);
        // m (a² + b²) / 12 with m = 2 and unit sides gives 1/3, so an impulse of 3 turns the cube
        // at 9 rad/s and a force of 3 adds 0.18 in one step.
        const float inertia = 2.0f * (1.0f + 1.0f) / 12.0f;  // unit cube about its axis
        const float expected = c.mode == ForceMode::Force          ? 3.0f / inertia * kDt
                               : c.mode == ForceMode::Acceleration ? 3.0f * kDt
                               : c.mode == ForceMode::Impulse      ? 3.0f / inertia
                                                                   : 3.0f;
        // Relative above 1 and absolute below, since the results run from 0.06 to 9.
        EXPECT_NEAR(w2.GetAngularVelocity(s).y, expected, 1e-3f * std::max(1.0f, expected));
    }
}

TEST(PhysicsBody, ForceAtPointTurnsTheBodyTowardsThePush) {
    PhysicsWorld w;
    const BodyId b = FreeBody(w, 1.0f);
    for (int i = 0; i < 10; ++i) {
        // The point is recomputed from the pose in each pass, so the push stays on the centre of
        // the cube's top face as the cube moves and tilts.
        w.AddForceAtPosition(b, {1, 0, 0}, w.GetPosition(b) + w.GetRotation(b) * glm::vec3(0, 0.5f, 0));
        w.Step(kDt);
    }
    // The centre moves as under a central force; the pushed top leans along the push, in the same
    // rotation convention glm uses.
    EXPECT_NEAR(w.GetVelocity(b).x, 10 * kDt, 1e-3f);
    const glm::vec3 up = w.GetRotation(b) * glm::vec3(0, 1, 0);
    EXPECT_GT(up.x, 0.01f);
    EXPECT_NEAR(up.z, 0.0f, 1e-4f);
    EXPECT_LT(w.GetAngularVelocity(b).z, 0.0f);  // (0, 0.5, 0) x (1, 0, 0) points along -z
}

TEST(PhysicsBody, FrozenAxesHoldUnderGravityForcesAndTorque) {
    PhysicsWorld w;
    const BodyId b = FreeBody(w, 1.0f, true);
    // The first vector freezes position axes, the second rotation axes: here y movement and
    // turning about x and z.
    w.SetFreeze(b, glm::bvec3(false, true, false), glm::bvec3(true, false, true));
    // A teleport still moves the body along its frozen axis; the freeze holds it against the
    // simulation from there.
    w.SetPose(b, {0, 2, 0}, glm::quat(1, 0, 0, 0));
    for (int i = 0; i < 50; ++i) {
        w.AddForce(b, {5, 5, 5});
        w.AddTorque(b, {1, 1, 1});
        w.Step(kDt);
    }
    EXPECT_FLOAT_EQ(w.GetPosition(b).y, 2.0f);
    EXPECT_FLOAT_EQ(w.GetVelocity(b).y, 0.0f);
    EXPECT_NEAR(w.GetVelocity(b).x, 5.0f, 1e-3f);
    EXPECT_NEAR(w.GetVelocity(b).z, 5.0f, 1e-3f);
    const glm::vec3 spin = w.GetAngularVelocity(b);
    EXPECT_FLOAT_EQ(spin.x, 0.0f);
    EXPECT_FLOAT_EQ(spin.z, 0.0f);
    EXPECT_GT(spin.y, 1.0f);
    // Rotation only about y: the body's up axis stays up.
    EXPECT_NEAR((w.GetRotation(b) * glm::vec3(0, 1, 0)).y, 1.0f, 1e-5f);

    // Unfreezing lets gravity act again.
    w.SetFreeze(b, glm::bvec3(false), glm::bvec3(false));
    w.Step(kDt);
    EXPECT_LT(w.GetVelocity(b).y, 0.0f);
}

TEST(PhysicsBody, FreezingEverythingHoldsABodyInAContact) {
    PhysicsWorld w;
    Body(w, BodyType::Static, {0, -0.5f, 0}, ShapeDesc::Box({10, 0.5f, 10}));
    const BodyId b = FreeBody(w, 1.0f, true);
    // The cube's underside touches the ground's top at y = 0, so the contact is there from the
    // start.
    w.SetPose(b, {0, 0.5f, 0}, glm::quat(1, 0, 0, 0));
    w.SetFreeze(b, glm::bvec3(true), glm::bvec3(true));
    w.SetVelocity(b, {3, 3, 3});
    StepN(w, 30);
    EXPECT_EQ(w.GetPosition(b), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(w.GetVelocity(b), glm::vec3(0.0f));
}

TEST(PhysicsBody, LinearDragDividesVelocityEachStep) {
    PhysicsWorld w;
    const BodyId b = FreeBody(w);
    w.SetDrag(b, 1.0f, 0.0f);
    w.SetVelocity(b, {10, 0, 0});
    StepN(w, 50);
    // Each step divides by 1.02, giving 10 / 2.69 = 3.715. Continuous decay, 10 / e = 3.679, would
    // miss the tolerance of 0.01.
    EXPECT_NEAR(w.GetVelocity(b).x, 10.0f / std::pow(1.0f + 1.0f * kDt, 50.0f), 0.01f);
}

TEST(PhysicsBody, KinematicMoveHappensAtTheStepAndPushesDynamicBodies) {
    PhysicsWorld w;
    w.SetGravity({0, 0, 0});
    const BodyId pusher = Body(w, BodyType::Kinematic, {0, 0, 0}, ShapeDesc::Box(glm::vec3(0.5f)));
    // The faces start 0.2 apart, so the pusher arrives after four steps of 0.05.
    const BodyId box = Body(w, BodyType::Dynamic, {1.2f, 0, 0}, ShapeDesc::Box(glm::vec3(0.5f)));
    for (int i = 1; i <= 30; ++i) {
        // The target is stored and carried out by Step, and the velocity is worked out from the
        // distance: 0.05 / 0.02 = 2.5 m/s.
        w.MoveKinematic(pusher, {0.05f * i, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_NEAR(w.GetPosition(pusher).x, 0.05f * (i - 1), 1e-5f) << "moved before the step";
        w.Step(kDt);
        EXPECT_NEAR(w.GetPosition(pusher).x, 0.05f * i, 1e-5f);
        EXPECT_NEAR(w.GetVelocity(pusher).x, 0.05f / kDt, 1e-2f);
    }
    EXPECT_GT(w.GetPosition(box).x, 1.5f);
    EXPECT_GT(w.GetVelocity(box).x, 1.0f);

    // Without a move it stands still; a teleport leaves no velocity behind.
    w.Step(kDt);
    // The velocity comes from the last move alone, so one step without a move brings it to 0.
    EXPECT_NEAR(w.GetVelocity(pusher).x, 0.0f, 1e-5f);
    w.SetPose(pusher, {-20, 0, 0}, glm::quat(1, 0, 0, 0));
    w.Step(kDt);
    EXPECT_EQ(w.GetVelocity(pusher), glm::vec3(0.0f));
    EXPECT_EQ(w.GetPosition(pusher), glm::vec3(-20, 0, 0));
}

TEST(PhysicsBody, TeleportKeepsADynamicBodysVelocity) {
    PhysicsWorld w;
    const BodyId b = FreeBody(w);
    w.SetVelocity(b, {2, 0, 0});
    w.SetPose(b, {0, 50, 0}, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    EXPECT_EQ(w.GetPosition(b), glm::vec3(0, 50, 0));
    w.Step(kDt);
    EXPECT_NEAR(w.GetPosition(b).x, 2 * kDt, 1e-5f);
    EXPECT_NEAR(w.GetPosition(b).y, 50.0f, 1e-5f);
    const glm::quat q = w.GetRotation(b);
    // q and -q are the same rotation, so the sign of the dot product is ignored.
    EXPECT_NEAR(std::fabs(glm::dot(q, glm::angleAxis(1.0f, glm::vec3(0, 1, 0)))), 1.0f, 1e-5f);
}

TEST(PhysicsBody, BadValuesAreLoggedAndReplaced) {
    LogCapture log;
    PhysicsWorld w;
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.mass = -3.0f;
    d.position = {NAN, 0, 0};
    // An all-zero quaternion has no direction and cannot be normalised into a rotation.
    d.rotation = glm::quat(0, 0, 0, 0);
    // Bad fields are replaced one by one and the body is still created, so the checks below can
    // use it.
    const BodyId b = w.CreateBody(d);
    EXPECT_TRUE(log.Contains("mass -3 kg must be finite and > 0; using 1 kg"));
    EXPECT_TRUE(log.Contains("non-finite position"));
    EXPECT_TRUE(log.Contains("invalid rotation"));
    EXPECT_EQ(w.GetMass(b), 1.0f);
    EXPECT_EQ(w.GetPosition(b), glm::vec3(0.0f));

    w.AddCollider(b, ShapeDesc::Box({-1, 0.5f, INFINITY}));
    EXPECT_TRUE(log.Contains("box collider half extent -1 on axis x"));
    EXPECT_EQ(w.GetColliderShape(w.AddCollider(b, ShapeDesc::Sphere(-2))).radius, 0.5f);

    // A mesh collider without its mesh is left out, and a NaN step is skipped rather than simulated.
    EXPECT_FALSE(w.AddCollider(b, ShapeDesc::Mesh(nullptr)));
    w.Step(NAN);
    EXPECT_TRUE(log.Contains("is not a positive time"));
    // Simulating a NaN step would spread NaN into the pose; an unchanged position shows that it
    // was skipped.
    EXPECT_EQ(w.GetPosition(b), glm::vec3(0.0f));
}
