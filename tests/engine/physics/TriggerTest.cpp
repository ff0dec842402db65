// Trigger overlaps and solid contacts: every enter is matched by one exit, whichever way the overlap ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTestSupport.hpp"
#include "engine/physics/TriangleMesh.hpp"

using namespace slipway;
using namespace slipway::test;

namespace {

// A static trigger box at the origin with a visitor (a dynamic ball without gravity) inside it.
struct Scene {
    PhysicsWorld w;
    BodyId triggerBody, visitorBody;
    ColliderId trigger, visitor;
    EventLog log;

    // Both colliders share the origin, so the overlap exists from the first step; a test that
    // needs the visitor outside has to move it before running. The user data values differ so that
    // swapped sides in an event can be told apart.
    Scene() {
        triggerBody = Body(w, BodyType::Static, {0, 0, 0}, ShapeDesc::Box(glm::vec3(1.0f)), &trigger, true);
        visitorBody = Body(w, BodyType::Dynamic, {0, 0, 0}, ShapeDesc::Sphere(0.25f), &visitor);
        // A falling visitor would leave the box by itself and add an exit that the test did not
        // cause.
        w.SetGravityEnabled(visitorBody, false);
        w.SetColliderUserData(trigger, 11);
        w.SetColliderUserData(visitor, 22);
    }
    // Drains once after all the steps, so events from every one of them must wait in the world
    // until then.
    void Run(int steps) {
        StepN(w, steps);
        log.Drain(w);
    }
};

}  // namespace

TEST(PhysicsTrigger, BodyMovingThroughAStaticTriggerEntersOnceAndExitsOnce) {
    Scene s;
    // Moves the visitor out before the first step, so the overlap at the origin is never reported.
    s.w.SetPose(s.visitorBody, {-3, 0, 0}, glm::quat(1, 0, 0, 0));
    s.w.SetVelocity(s.visitorBody, {5, 0, 0});
    int enteredAt = -1, exitedAt = -1;
    for (int i = 0; i < 60; ++i) {
        s.Run(1);
        // Keeps the index of the first step whose drain brought the event; Run(1) is what makes
        // that index exact.
        if (enteredAt < 0 && s.log.Triggers(s.trigger, s.visitor, ContactPhase::Enter)) enteredAt = i;
        if (exitedAt < 0 && s.log.Triggers(s.trigger, s.visitor, ContactPhase::Exit)) exitedAt = i;
    }
    EXPECT_EQ(s.log.Triggers(s.trigger, s.visitor, ContactPhase::Enter), 1);
    EXPECT_EQ(s.log.Triggers(s.trigger, s.visitor, ContactPhase::Exit), 1);
    // It travels 0.1 m per step: in at x = -1.25 (step ~17), out at x = 1.25 (step ~42).
    EXPECT_NEAR(enteredAt, 17, 2);
    EXPECT_NEAR(exitedAt, 42, 2);
    ASSERT_FALSE(s.log.triggers.empty());
    // The front event is the enter, and it must name the static box as the trigger and the ball as
    // the other, each with its own user data.
    const TriggerEvent& e = s.log.triggers.front();
    EXPECT_EQ(e.trigger, s.trigger);
    EXPECT_EQ(e.other, s.visitor);
    EXPECT_EQ(e.triggerUserData, 11u);
    EXPECT_EQ(e.otherUserData, 22u);
    EXPECT_TRUE(s.log.collisions.empty()) << "a trigger pushes nothing and reports no contact";
}

TEST(PhysicsTrigger, OverlapEndedByAStateChangeReportsItsExitAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> end;
        bool exitBeforeNextStep;  // the exit comes with the change, not from a later step
        int reentries;            // enters seen in the steps after the exit
    } cases[] = {
        {"visitor collider disabled", [](Scene& s) { s.w.SetColliderEnabled(s.visitor, false); }, true, 0},
        {"visitor collider destroyed", [](Scene& s) { s.w.DestroyCollider(s.visitor); }, true, 0},
        {"visitor body disabled", [](Scene& s) { s.w.SetBodyEnabled(s.visitorBody, false); }, true, 0},
        {"visitor body destroyed", [](Scene& s) { s.w.DestroyBody(s.visitorBody); }, true, 0},
        {"trigger disabled", [](Scene& s) { s.w.SetColliderEnabled(s.trigger, false); }, true, 0},
        {"trigger destroyed", [](Scene& s) { s.w.DestroyCollider(s.trigger); }, true, 0},
        {"trigger body destroyed", [](Scene& s) { s.w.DestroyBody(s.triggerBody); }, true, 0},
        {"visitor moved to a layer the trigger ignores",
         [](Scene& s) {
             s.w.SetLayersCollide(0, 5, false);
             s.w.SetColliderLayer(s.visitor, 5);
         },
         true, 0},
        {"layer matrix stops the pair", [](Scene& s) { s.w.SetLayersCollide(0, 0, false); }, true, 0},
        {"visitor made a trigger (triggers see triggers)",
         [](Scene& s) { s.w.SetColliderTrigger(s.visitor, true); }, true, 1},
        {"trigger made solid (a solid static box against a dynamic ball)",
         [](Scene& s) { s.w.SetColliderTrigger(s.trigger, false); }, true, 0},
        {"visitor re-layered to a layer that still collides",
         [](Scene& s) { s.w.SetColliderLayer(s.visitor, 3); }, true, 1},
        {"visitor teleported away",
         [](Scene& s) {
             s.w.SetPose(s.visitorBody, {20, 0, 0}, glm::quat(1, 0, 0, 0));
         },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.Run(2);
        ASSERT_EQ(s.log.Triggers(s.trigger, s.visitor, ContactPhase::Enter), 1);
        EXPECT_TRUE(s.w.AreTouching(s.trigger, s.visitor));
        s.log.Clear();

        c.end(s);
        s.log.Drain(s.w);
        EXPECT_EQ(s.log.Triggers(s.trigger, s.visitor, ContactPhase::Exit), c.exitBeforeNextStep ? 1 : 0);
        if (c.exitBeforeNextStep) {
            ASSERT_EQ(s.log.triggers.size(), 1u);
            EXPECT_EQ(s.log.triggers[0].triggerUserData, 11u) << "user data survives the collider";
            EXPECT_EQ(s.log.triggers[0].otherUserData, 22u);
        }
        s.Run(5);
        EXPECT_EQ(s.log.Triggers(s.trigger, s.visitor, ContactPhase::Exit), 1);
        EXPECT_EQ(s.log.Triggers(s.trigger, s.visitor, ContactPhase::Enter), c.reentries);
    }
}

TEST(PhysicsTrigger, ReenabledColliderEntersAgain) {
    Scene s;
    s.Run(1);
    s.w.SetColliderEnabled(s.visitor, false);
    s.w.SetColliderEnabled(s.visitor, true);
    s.Run(1);
    // The disable closes the first overlap without a step, and the re-enable lets the next step
    // open a second one, giving two enters, one exit and one pair still open.
    EXPECT_EQ(s.log.Triggers(s.trigger, s.visitor, ContactPhase::Enter), 2);
    EXPECT_EQ(s.log.Triggers(s.trigger, s.visitor, ContactPhase::Exit), 1);
    EXPECT_EQ(s.log.OpenPairs(), 1u);
}

TEST(PhysicsTrigger, MovingTriggerSeesStaticCollidersButNotItsOwnBody) {
    PhysicsWorld w;
    EventLog log;
    ColliderId wall, carried, own;
    Body(w, BodyType::Static, {5, 0, 0}, ShapeDesc::Box(glm::vec3(0.5f)), &wall);
    // A crane-arm-like kinematic body: a solid part and a trigger volume around it.
    const BodyId arm = Body(w, BodyType::Kinematic, {0, 0, 0}, ShapeDesc::Box(glm::vec3(0.2f)), &own);
    // A radius of 0.6 encloses the arm's own 0.2 box completely, so the missing event for that
    // pair below comes from their sharing a body, not from distance.
    ColliderDesc sensor(ShapeDesc::Sphere(0.6f));
    sensor.isTrigger = true;
    carried = w.AddCollider(arm, sensor);
    // Runs on to x = 8, well past the wall, so both the enter and the exit fall within the loop.
    for (int i = 1; i <= 80; ++i) {
        w.MoveKinematic(arm, {0.1f * i, 0, 0}, glm::quat(1, 0, 0, 0));
        w.Step(PhysicsWorld::kFixedStep);
        log.Drain(w);
    }
    // In at x ~ 3.9, out after x ~ 6.1.
    EXPECT_EQ(log.Triggers(carried, wall, ContactPhase::Enter), 1);
    EXPECT_EQ(log.Triggers(carried, wall, ContactPhase::Exit), 1);
    EXPECT_EQ(log.Triggers(carried, own, ContactPhase::Enter), 0);
    // The arm's solid box passes through the wall too, so a pair of solids really did overlap
    // here.
    EXPECT_TRUE(log.collisions.empty()) << "kinematic and static solids do not report contacts";
}

TEST(PhysicsTrigger, StaticTriggerReportsStaticColliderItWasPlacedOn) {
    PhysicsWorld w;
    EventLog log;
    ColliderId ground, patch;
    // The top of the ground lies at y = 0 and the patch spans -0.2 to 0.2, so two bodies that
    // never move overlap from the start.
    Body(w, BodyType::Static, {0, -0.5f, 0}, ShapeDesc::Box({10, 0.5f, 10}), &ground);
    Body(w, BodyType::Static, {0, 0, 0}, ShapeDesc::Box({1, 0.2f, 1}), &patch, true);
    StepN(w, 3);
    log.Drain(w);
    EXPECT_EQ(log.Triggers(patch, ground, ContactPhase::Enter), 1);
    // Three steps on, the lasting overlap has still produced just the one enter.
    EXPECT_EQ(log.triggers.size(), 1u);
}

TEST(PhysicsTrigger, TwoTriggersMakeOneEventPerPair) {
    PhysicsWorld w;
    EventLog log;
    ColliderId a, b;
    Body(w, BodyType::Static, {0, 0, 0}, ShapeDesc::Sphere(1.0f), &a, true);
    // The centres are 0.5 m apart with radii of 1, a deep overlap in which each side could claim
    // to be the trigger.
    Body(w, BodyType::Kinematic, {0.5f, 0, 0}, ShapeDesc::Sphere(1.0f), &b, true);
    StepN(w, 2);
    log.Drain(w);
    ASSERT_EQ(log.triggers.size(), 1u);
    // With two triggers, the lower id takes the trigger role, so the event does not depend on the
    // order in which the pair was found.
    EXPECT_EQ(log.triggers[0].trigger, std::min(a, b));
    EXPECT_EQ(log.triggers[0].other, std::max(a, b));
}

TEST(PhysicsTrigger, TriggerOnACompoundChildReportsThatChild) {
    PhysicsWorld w;
    EventLog log;
    ColliderId zone;
    Body(w, BodyType::Static, {0, 0, 0}, ShapeDesc::Box(glm::vec3(0.5f)), &zone, true);
    // A dynamic body whose second solid child hangs into the zone; the first stays clear of it.
    BodyDesc d;
    d.type = BodyType::Dynamic;
    // The body must hang still, or the upper child would fall into the zone as well.
    d.useGravity = false;
    d.position = {0, 2, 0};
    const BodyId body = w.CreateBody(d);
    ColliderDesc top(ShapeDesc::Box(glm::vec3(0.25f)));
    ColliderDesc bottom(ShapeDesc::Box(glm::vec3(0.25f)));
    // Lands at y = 0, inside the zone that spans -0.5 to 0.5, while the top child stays at 1.75
    // and above.
    bottom.position = {0, -2, 0};
    const ColliderId topId = w.AddCollider(body, top);
    const ColliderId bottomId = w.AddCollider(body, bottom);
    StepN(w, 2);
    log.Drain(w);
    EXPECT_EQ(log.Triggers(zone, bottomId, ContactPhase::Enter), 1);
    EXPECT_EQ(log.Triggers(zone, topId, ContactPhase::Enter), 0);
    // Disabling one child ends only its overlap.
    w.SetColliderEnabled(topId, false);
    log.Drain(w);
    // Still only the first enter: the top child had no overlap, so disabling it has nothing to
    // report.
    EXPECT_EQ(log.triggers.size(), 1u);
    w.SetColliderEnabled(bottomId, false);
    log.Drain(w);
    EXPECT_EQ(log.Triggers(zone, bottomId, ContactPhase::Exit), 1);
    EXPECT_EQ(log.OpenPairs(), 0u);
}

TEST(PhysicsContact, LandingEntersOnceAndLiftingExits) {
    PhysicsWorld w;
    EventLog log;
    ColliderId ground, box;
    Body(w, BodyType::Static, {0, -0.5f, 0}, ShapeDesc::Box({10, 0.5f, 10}), &ground);
    const BodyId b = Body(w, BodyType::Dynamic, {0, 1, 0}, ShapeDesc::Box(glm::vec3(0.5f)), &box);
    for (int i = 0; i < 100; ++i) {
        // The box drops 0.5 m and then rests for most of the 2 s, which gives a flickering contact
        // many chances to enter again.
        w.Step(PhysicsWorld::kFixedStep);
        log.Drain(w);
    }
    EXPECT_EQ(log.Collisions(ground, box, ContactPhase::Enter), 1) << "resting contact does not flicker";
    EXPECT_EQ(log.Collisions(ground, box, ContactPhase::Exit), 0);
    EXPECT_NEAR(w.GetPosition(b).y, 0.5f, 0.02f);
    ASSERT_FALSE(log.collisions.empty());
    const CollisionEvent& e = log.collisions.front();
    const float up = e.a == box ? 1.0f : -1.0f;  // the normal points from b towards a
    EXPECT_NEAR(e.normal.y, up, 1e-3f);
    // The contact lies on the ground's top face, at y = 0.
    EXPECT_NEAR(e.point.y, 0.0f, 0.05f);

    // A jump to y = 5 separates the pair without a bounce; the exit is expected from the step that
    // follows.
    w.SetPose(b, {0, 5, 0}, glm::quat(1, 0, 0, 0));
    w.Step(PhysicsWorld::kFixedStep);
    log.Drain(w);
    EXPECT_EQ(log.Collisions(ground, box, ContactPhase::Exit), 1);
    EXPECT_TRUE(log.triggers.empty());
}

TEST(PhysicsContact, LayerMatrixLetsBodiesPassThrough) {
    for (bool collide : {true, false}) {
        SCOPED_TRACE(collide ? "layers collide" : "layers ignore each other");
        PhysicsWorld w;
        EventLog log;
        w.SetGravity({0, 0, 0});
        ColliderId a, b;
        const BodyId left = Body(w, BodyType::Dynamic, {-2, 0, 0}, ShapeDesc::Sphere(0.5f), &a, false, 1);
        const BodyId right = Body(w, BodyType::Dynamic, {2, 0, 0}, ShapeDesc::Sphere(0.5f), &b, false, 2);
        w.SetLayersCollide(1, 2, collide);
        // The gap between the balls is 3 m and they close at 8 m/s, so they meet after about 0.375
        // s. The 50 steps last 1 s, leaving time to pass through or bounce.
        w.SetVelocity(left, {4, 0, 0});
        w.SetVelocity(right, {-4, 0, 0});
        for (int i = 0; i < 50; ++i) {
            w.Step(PhysicsWorld::kFixedStep);
            log.Drain(w);
        }
        // Asks for one enter in all, so a bounce must not touch twice, and ignoring layers must
        // report nothing.
        EXPECT_EQ(log.Collisions(a, b, ContactPhase::Enter), collide ? 1 : 0);
        // Passing through, they swap sides; bouncing, they do not.
        EXPECT_EQ(w.GetPosition(left).x > w.GetPosition(right).x, !collide);
    }
}

TEST(PhysicsContact, JointedBodiesDoNotCollideUnlessAsked) {
    for (bool collideConnected : {false, true}) {
        SCOPED_TRACE(collideConnected ? "collide connected" : "joint keeps them apart");
        PhysicsWorld w;
        EventLog log;
        w.SetGravity({0, 0, 0});
        ColliderId a, b;
        // Overlapping on purpose, as jointed parts of a machine often are.
        const BodyId x = Body(w, BodyType::Dynamic, {0, 0, 0}, ShapeDesc::Box(glm::vec3(0.5f)), &a);
        // With half extents of 0.5 and centres 0.8 m apart, the boxes overlap by 0.2 m, so only
        // the joint can suppress the contact.
        const BodyId y = Body(w, BodyType::Dynamic, {0.8f, 0, 0}, ShapeDesc::Box(glm::vec3(0.5f)), &b);
        JointDesc j;
        j.bodyA = x;
        j.bodyB = y;
        j.collideConnected = collideConnected;
        const JointId joint = w.CreateJoint(j);
        StepN(w, 3);
        log.Drain(w);
        EXPECT_EQ(log.Collisions(a, b, ContactPhase::Enter), collideConnected ? 1 : 0);
        // Once the joint is gone they touch again.
        w.DestroyJoint(joint);
        StepN(w, 1);
        log.Drain(w);
        // One enter in total for both cases: bodies kept apart by the joint touch for the first
        // time now, while those already in contact must not enter again.
        EXPECT_EQ(log.Collisions(a, b, ContactPhase::Enter), 1);
    }
}

TEST(PhysicsTrigger, LargeShapesOnlyOverlapWhenTheyReallyDo) {
    // Bullet keeps contact points between big shapes while they are still centimetres apart; here a
    // ball passes just outside a box's edge, where their bounding boxes already overlap.
    PhysicsWorld w;
    EventLog log;
    ColliderId zone, hull;
    Body(w, BodyType::Static, {0, 0, 0}, ShapeDesc::Box(glm::vec3(10.0f)), &zone, true);
    // The centre is 10.1 m from the edge, split equally over x and y as 7.14 each, against a
    // radius of 10. The ball's bounding box starts at 7.14, inside the zone's 10, so a test on
    // bounds alone would report an overlap.
    const float outside = 10.0f + 10.1f / std::sqrt(2.0f);  // 10 cm from the edge at x = y = 10
    const BodyId ship = Body(w, BodyType::Kinematic, {outside, outside, 0}, ShapeDesc::Sphere(10.0f), &hull);
    StepN(w, 3);
    log.Drain(w);
    EXPECT_EQ(log.Triggers(zone, hull, ContactPhase::Enter), 0) << "10 cm apart";
    // Here the centre is 9.8 m from the edge, 6.93 along each axis, which the radius of 10 exceeds
    // by 0.2.
    const float inside = 10.0f + 9.8f / std::sqrt(2.0f);  // 20 cm into it
    w.MoveKinematic(ship, {inside, inside, 0}, glm::quat(1, 0, 0, 0));
    // The first of these steps carries out the move, and the overlap must then be reported exactly
    // once.
    StepN(w, 2);
    log.Drain(w);
    EXPECT_EQ(log.Triggers(zone, hull, ContactPhase::Enter), 1) << "20 cm deep";
}

TEST(PhysicsContact, CompoundChildOnAnIgnoredLayerPassesThrough) {
    for (bool meshGround : {false, true}) {
        SCOPED_TRACE(meshGround ? "mesh ground" : "box ground");
        PhysicsWorld w;
        EventLog log;
        ColliderId ground;
        if (meshGround) {
            auto quad = TriangleMesh::Create(
                "ground", {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 1, 2, 0, 2, 3});
            Body(w, BodyType::Static, {0, 0, 0}, ShapeDesc::Mesh(quad), &ground);
        } else {
            Body(w, BodyType::Static, {0, -0.5f, 0}, ShapeDesc::Box({10, 0.5f, 10}), &ground);
        }
        w.SetLayersCollide(0, 7, false);
        BodyDesc d;
        d.type = BodyType::Dynamic;
        d.position = {0, 2, 0};
        const BodyId body = w.CreateBody(d);
        // A ghost part hanging 1 m below the solid one, on a layer the ground ignores.
        ColliderDesc solid(ShapeDesc::Box(glm::vec3(0.5f)));
        ColliderDesc ghost(ShapeDesc::Box(glm::vec3(0.25f)));
        ghost.position = {0, -1.25f, 0};
        ghost.layer = 7;
        const ColliderId solidId = w.AddCollider(body, solid);
        const ColliderId ghostId = w.AddCollider(body, ghost);
        for (int i = 0; i < 100; ++i) {
            w.Step(PhysicsWorld::kFixedStep);
            log.Drain(w);
        }
        EXPECT_NEAR(w.GetPosition(body).y, 0.5f, 0.03f)
            << "rests on its solid part, the ghost sunk in the ground";
        EXPECT_EQ(log.Collisions(ground, solidId, ContactPhase::Enter), 1);
        EXPECT_EQ(log.Collisions(ground, ghostId, ContactPhase::Enter), 0);
    }
}
