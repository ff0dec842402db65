// The physics components on scene objects: transforms follow bodies (and bodies follow transforms),
// colliders join the nearest Rigidbody, and trigger, collision and joint-break hooks reach the
// components of both objects, exits included when an object goes away.
#include <gtest/gtest.h>

#include <limits>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/FixedJoint.hpp"
#include "engine/physics/HingeJoint.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsRegistration.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;

namespace {

// Shared by the listeners of a test so that messages from different objects land in one list in
// order of arrival. Being global, it outlives a World, so tests that build their own worlds clear
// it themselves.
std::vector<std::string> g_heard;
float g_breakForce = 0.0f;

// Writes every physics message its object receives as "<object>: <what> <other object>".
struct Listener : Component {
    void Say(const std::string& what, Component& other) {
        g_heard.push_back(GetObject().name() + ": " + what + " " + other.GetObject().name());
    }
    void OnTriggerEnter(Component& other) override { Say("trigger enter", other); }
    void OnTriggerExit(Component& other) override { Say("trigger exit", other); }
    void OnCollisionEnter(Component& other) override { Say("collision enter", other); }
    void OnCollisionExit(Component& other) override { Say("collision exit", other); }
    void OnJointBreak(float force) override {
        g_heard.push_back(GetObject().name() + ": joint break");
        g_breakForce = force;
    }
};

struct PhysicsComponents : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        RegisterPhysicsComponents();
        g_heard.clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(PhysicsWorld::kFixedStep);
    }
    Object& Box(const std::string& name, const Vec3& at, const Vec3& size = Vec3(1.0f), bool trigger = false,
                Object* parent = nullptr) {
        Object& o = world.CreateObject(name, parent);
        o.transform().SetLocalPosition(at);
        auto* c = o.AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        o.AddComponent<Listener>();
        return o;
    }
    std::vector<std::string> Heard() { return std::exchange(g_heard, {}); }
    World world;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(PhysicsComponents, RigidbodyMovesItsTransformAndLandsOnTheGround) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    Object& crate = Box("crate", {0, 10, 0});
    auto* rb = crate.AddComponent<Rigidbody>();
    Frames(50);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-2f);
    // A drop of 9.81 / 2 × 1.02 = 5.003 m; the factor 1.02 holds the extra half step that the
    // integration adds over 50 steps.
    EXPECT_NEAR(crate.transform().position().y, 10.0f - 0.5f * 9.81f * 1.02f, 0.01f);
    Frames(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    // One enter for each side, however long the crate goes on resting, and no exit in between.
    EXPECT_EQ(Heard(), (Lines{"ground: collision enter crate", "crate: collision enter ground"}));
}

TEST_F(PhysicsComponents, TriggerHooksReachBothObjectsAndEndWithAnExit) {
    struct Case {
        const char* name;
        std::function<void(World&, Object& zone, Object& visitor)> end;
        int framesAfter;
    } cases[] = {
        {"visitor deactivated", [](World&, Object&, Object& v) { v.SetActive(false); }, 0},
        {"visitor destroyed", [](World& w, Object&, Object& v) { w.Destroy(v); }, 1},
        {"visitor's collider disabled",
         [](World&, Object&, Object& v) { v.GetComponent<SphereCollider>()->SetEnabled(false); }, 0},
        {"zone deactivated", [](World&, Object& z, Object&) { z.SetActive(false); }, 0},
        {"zone's parent destroyed", [](World& w, Object& z, Object&) { w.Destroy(*z.parent()); }, 1},
        {"visitor moved out by its transform",
         [](World&, Object&, Object& v) {
             v.transform().SetPosition({9, 0, 0});
         },
         2},
        {"visitor moved to an ignored layer",
         [](World& w, Object&, Object& v) {
             PhysicsSystem::For(w).Simulation().SetLayersCollide(0, 6, false);
             v.SetLayer(6);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slipway::test::ScopedEngineContext caseContext;
        World w;
        g_heard.clear();
        Object& yard = w.CreateObject("yard");
        Object& zone = w.CreateObject("zone", &yard);
        zone.AddComponent<BoxCollider>()->isTrigger = true;
        zone.AddComponent<Listener>();
        // A kinematic visitor driven by its transform, as a machine's part would be.
        Object& visitor = w.CreateObject("visitor");
        visitor.transform().SetPosition({-3, 0, 0});
        visitor.AddComponent<Rigidbody>()->isKinematic = true;
        visitor.AddComponent<SphereCollider>()->radius = 0.25f;
        visitor.AddComponent<Listener>();
        for (int i = 0; i < 30; ++i) {
            visitor.transform().SetPosition({-3.0f + 0.1f * float(i), 0, 0});
            w.RunFrame(PhysicsWorld::kFixedStep);
        }
        EXPECT_EQ(Heard(), (Lines{"zone: trigger enter visitor", "visitor: trigger enter zone"}));

        c.end(w, zone, visitor);
        for (int i = 0; i < c.framesAfter; ++i) w.RunFrame(PhysicsWorld::kFixedStep);
        EXPECT_EQ(Heard(), (Lines{"zone: trigger exit visitor", "visitor: trigger exit zone"}));
        for (int i = 0; i < 3; ++i) w.RunFrame(PhysicsWorld::kFixedStep);
        EXPECT_TRUE(Heard().empty());
    }
}

TEST_F(PhysicsComponents, ChildCollidersRideTheParentsBodyAndTellBothObjects) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    Box("buoy", {0, 0.5f, 0}, {4, 1, 4}, /*trigger=*/true);
    Object& boat = world.CreateObject("boat");
    boat.transform().SetPosition({0, 3, 0});
    boat.AddComponent<Rigidbody>();
    boat.AddComponent<Listener>();
    Object& hull = Box("hull", {0, -1, 0}, Vec3(1.0f), false, &boat);
    Frames(150);
    // It rests on the hull, one metre below the boat's origin, and the hull went with it.
    EXPECT_NEAR(boat.transform().position().y, 1.5f, 0.03f);
    EXPECT_NEAR(hull.transform().position().y, 0.5f, 0.03f);
    const Lines heard = Heard();
    auto has = [&](const std::string& line) {
        return std::find(heard.begin(), heard.end(), line) != heard.end();
    };
    EXPECT_TRUE(has("hull: trigger enter buoy"));
    EXPECT_TRUE(has("boat: trigger enter buoy")) << "the body's object hears its child's contacts";
    EXPECT_TRUE(has("buoy: trigger enter hull"));
    EXPECT_TRUE(has("hull: collision enter ground"));
}

TEST_F(PhysicsComponents, StaticColliderFollowsItsTransformAndScale) {
    Object& wall = Box("wall", {0, 0, 5});
    Frames(1);
    RaycastResult hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    wall.transform().SetPosition({0, 0, 8});
    wall.transform().SetLocalScale({1, 1, 4});
    // A static collider picks up the new position and scale when a frame runs. Scaled to a depth
    // of 4, its near face lies at 8 - 2 = 6.
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    // Its layer keeps it out of a mask that leaves that layer out.
    wall.SetLayer(3);
    Frames(1);
    // The mask has a bit per layer; ~(1u << 3) leaves out just layer 3, so the ray passes the wall
    // at a range that would reach it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, ~(1u << 3)));
}

TEST_F(PhysicsComponents, FieldWritesTakeEffectAtTheNextStep) {
    Object& crate = Box("crate", {0, 10, 0});
    auto* rb = crate.AddComponent<Rigidbody>();
    Frames(10);
    rb->isKinematic = true;
    Frames(10);
    const float held = crate.transform().position().y;
    Frames(10);
    EXPECT_EQ(crate.transform().position().y, held);
    rb->isKinematic = false;
    rb->constraints = kFreezePositionY;
    Frames(10);
    EXPECT_EQ(crate.transform().position().y, held);
    rb->constraints = kFreezeNone;
    rb->mass = 50.0f;
    Frames(10);
    EXPECT_LT(crate.transform().position().y, held);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.2f, 0.01f)
        << "gravity still an acceleration after the mass change";
}

TEST_F(PhysicsComponents, AnUnusableMassIsRefusedOnceNotEveryStep) {
    Object& crate = Box("crate", {0, 10, 0});
    auto* rb = crate.AddComponent<Rigidbody>();
    Frames(2);
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity()}) {
        LogCapture log;
        rb->mass = bad;
        Frames(60);  // about 50 fixed steps
        EXPECT_EQ(log.Count("must be above 0; keeping 1 kg"), 1u) << bad;
    }
}

TEST_F(PhysicsComponents, KinematicMovePositionPushesAndMovesTheTransform) {
    Physics::SetGravity({0, 0, 0});
    Object& pusher = Box("pusher", {0, 0, 0});
    auto* rb = pusher.AddComponent<Rigidbody>();
    rb->isKinematic = true;
    Object& crate = Box("crate", {1.2f, 0, 0});
    crate.AddComponent<Rigidbody>();
    for (int i = 1; i <= 30; ++i) {
        rb->MovePosition({0.05f * float(i), 0, 0});
        Frames(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.5f, 1e-4f);
    // The pusher's front face ends at 1.5 + 0.5 = 2, so a crate pushed ahead has its centre near
    // 2.5 or beyond; 1.9 leaves room.
    EXPECT_GT(crate.transform().position().x, 1.9f);
}

TEST_F(PhysicsComponents, CollidersChangeBodyWhenARigidbodyComesAndGoes) {
    Object& crate = Box("crate", {0, 10, 0});
    Frames(5);
    EXPECT_EQ(crate.transform().position().y, 10.0f) << "a collider alone is static";
    auto* rb = crate.AddComponent<Rigidbody>();
    Frames(5);
    EXPECT_LT(crate.transform().position().y, 10.0f);
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    // Destroys the Rigidbody component, not the object, so the collider has to go back to being a
    // static one.
    world.Destroy(*rb);
    Frames(1);
    // Read after the frame that carries out the destruction, since the crate may still fall up to
    // then.
    const float y = crate.transform().position().y;
    Frames(5);
    EXPECT_EQ(crate.transform().position().y, y);
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    RaycastResult hit;
    ASSERT_TRUE(Physics::Raycast({0, y, -5}, {0, 0, 1}, hit)) << "its collider stands alone again";
    EXPECT_EQ(hit.collider, crate.GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsComponents, BrokenJointTellsItsObjectOnceAndGoesAway) {
    for (float mass : {10.0f, 100.0f}) {
        SCOPED_TRACE(mass);
        slipway::test::ScopedEngineContext caseContext;
        World w;
        g_heard.clear();
        Object& weight = w.CreateObject("weight");
        weight.transform().SetPosition({0, 5, 0});
        weight.AddComponent<Rigidbody>()->mass = mass;
        weight.AddComponent<BoxCollider>();
        weight.AddComponent<Listener>();
        weight.AddComponent<FixedJoint>()->breakForce = 500.0f;
        for (int i = 0; i < 50; ++i) w.RunFrame(PhysicsWorld::kFixedStep);
        const bool heavy = mass > 50.0f;
        EXPECT_EQ(Heard(), heavy ? Lines{"weight: joint break"} : Lines{});
        EXPECT_EQ(weight.GetComponent<FixedJoint>() == nullptr, heavy);
        if (heavy) {
            EXPECT_GT(g_breakForce, 500.0f);
            EXPECT_LT(weight.transform().position().y, 1.0f) << "it fell once the joint let go";
        } else {
            EXPECT_NEAR(weight.transform().position().y, 5.0f, 0.01f);
        }
    }
}

TEST_F(PhysicsComponents, MeshColliderHitGivesItsComponentAndTextureCoordinate) {
    Object& panel = world.CreateObject("panel");
    panel.transform().SetPosition({0, 0, 3});
    panel.transform().SetLocalScale({2, 2, 2});
    LogCapture log;
    auto* mesh = panel.AddComponent<MeshCollider>();
    EXPECT_TRUE(log.Contains("MeshCollider on 'panel' has no mesh"));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1})) << "no mesh yet";
    mesh->SetMesh(TriangleMesh::Create("quad", {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
                                       {0, 1, 2, 0, 2, 3}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    RaycastResult hit;
    ASSERT_TRUE(Physics::Raycast({1, 1, 0}, {0, 0, 1}, hit, 3.5f));
    EXPECT_EQ(hit.collider, mesh);
    ASSERT_TRUE(hit.hasTextureCoord);
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-3f);  // 1 m right of centre on a 4 m wide quad
    EXPECT_NEAR(hit.textureCoord.y, 0.75f, 1e-3f);
}

TEST_F(PhysicsComponents, SceneFilesSetPhysicsFields) {
    const std::string scene = R"({ "objects": [
        { "name": "anchor", "id": "anchor", "position": [0, 8, 0],
          "components": [ { "type": "Rigidbody", "isKinematic": true }, { "type": "SphereCollider", "radius": 0.2 } ] },
        { "name": "door", "position": [1, 8, 0],
          "components": [
            { "type": "Rigidbody", "mass": 4, "drag": 0.5, "useGravity": true, "constraints": 126 },
            { "type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": 0, "center": [0, 0.1, 0] },
            { "type": "HingeJoint", "connectedBody": { "ref": "anchor" }, "anchor": [-1, 0, 0], "axis": [0, 0, 1],
              "breakForce": 900, "useLimits": true, "limits": { "min": -30, "max": 45 },
              "useMotor": false, "motor": { "targetVelocity": 90, "force": 10 } } ] },
        { "name": "gate", "components": [ { "type": "BoxCollider", "size": [2, 3, 0.5], "isTrigger": true } ] }
    ] })";
    LoadReport report;
    SceneLoader::LoadFromString(world, scene, "physics scene", report);
    for (const auto& e : report.Errors()) ADD_FAILURE() << e.pointer << ": " << e.message;
    Object* door = world.FindObject("door");
    ASSERT_TRUE(door);
    auto* rb = door->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 4.0f);
    // The scene gives the constraints as the plain number 126, which has to equal this flag set.
    EXPECT_EQ(rb->constraints, kFreezeAll);
    auto* hinge = door->GetComponent<HingeJoint>();
    ASSERT_TRUE(hinge);
    // The scene names an object id, and the reference resolves to that object's Rigidbody.
    EXPECT_EQ(hinge->connectedBody.Get(), world.FindObject("anchor")->GetComponent<Rigidbody>());
    EXPECT_EQ(hinge->limits.max, 45.0f);
    EXPECT_EQ(hinge->motor.targetVelocity, 90.0f);
    EXPECT_TRUE(world.FindObject("gate")->GetComponent<BoxCollider>()->isTrigger);
    // The door has gravity switched on, yet after these frames its position must still be exactly
    // the one loaded.
    Frames(5);
    EXPECT_TRUE(hinge->Id());
    EXPECT_EQ(door->transform().position(), Vec3(1, 8, 0)) << "frozen on every axis";
}

// A collider finds its body again whenever the tree changes, moving or not: a Rigidbody added to the
// parent of a resting static collider takes it along at once, and taking the collider out from under the
// body leaves it static where it is.
TEST_F(PhysicsComponents, ACollidersBodyFollowsTheTreeWithoutAMove) {
    Object& crate = world.CreateObject("crate");
    crate.transform().SetPosition({0, 10, 0});
    Object& lid = Box("lid", {0, 0.5f, 0}, Vec3(1.0f), false, &crate);
    Frames(2);
    EXPECT_NEAR(lid.transform().position().y, 10.5f, 1e-4f) << "static: nothing moves it";
    crate.AddComponent<Rigidbody>();
    Frames(25);
    EXPECT_LT(lid.transform().position().y, 10.0f) << "the new body carries the collider down";
    const float fell = lid.transform().position().y;
    lid.SetParent(nullptr, true);
    Frames(25);
    EXPECT_NEAR(lid.transform().position().y, fell, 1e-4f) << "out from under the body it stays put";
}
