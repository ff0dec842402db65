// Ray casts and overlap queries: nearest hits, layer masks, triggers, compound children and texture
// coordinates on mesh colliders.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/physics/TriangleMesh.hpp"

using namespace slipway;
using namespace slipway::test;

namespace {

// A 2 x 2 quad in its XY plane, texture coordinates running 0..1 with x and y.
std::shared_ptr<const TriangleMesh> Quad() {
    // The diagonal from (-1, -1) to (1, 1) splits the quad: triangle 0 is the lower right half,
    // triangle 1 the upper left. Texture coordinates follow (x + 1) / 2 and (y + 1) / 2, so the
    // point (0.5, -0.5) has (0.75, 0.25).
    return TriangleMesh::Create("quad", {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3},
                                {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

// Along +z from the origin: a trigger at z = 3, a box on layer 1 at z = 5, one on layer 2 at z = 10.
struct Lane {
    PhysicsWorld w;
    ColliderId trigger, near, far;
    Lane() {
        // Stays on the default layer 0, which lets a mask of layer 0 alone pick out the trigger.
        Body(w, BodyType::Static, {0, 0, 3}, ShapeDesc::Box(glm::vec3(0.5f)), &trigger, true);
        Body(w, BodyType::Static, {0, 0, 5}, ShapeDesc::Box(glm::vec3(0.5f)), &near, false, 1);
        // Dynamic, unlike the other two, so that a test can set it moving; as a ball of radius 0.5
        // it is first met at z = 9.5 from the origin.
        Body(w, BodyType::Dynamic, {0, 0, 10}, ShapeDesc::Sphere(0.5f), &far, false, 2);
        // Keeps the ball on the lane when a test steps the world.
        w.SetGravity({0, 0, 0});
    }
};

}  // namespace

TEST(PhysicsRaycast, NearestHitRespectsLayerMaskAndTriggers) {
    struct Case {
        const char* name;
        QueryFilter filter;
        float maxDistance;
        int expect;  // 0 none, 1 trigger, 2 near, 3 far
        float distance;
    } cases[] = {
        {"default: triggers ignored", {}, 100, 2, 4.5f},
        {"triggers asked for", {kAllLayers, true}, 100, 1, 2.5f},
        {"near layer masked out", {~(1u << 1), false}, 100, 3, 9.5f},
        {"only layer 0 (the trigger's), triggers ignored", {1u << 0, false}, 100, 0, 0},
        {"too short", {}, 4.0f, 0, 0},
        {"unlimited", {}, INFINITY, 2, 4.5f},
    };
    Lane lane;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The direction has length 2 on purpose: distances must still come out in metres. The box
        // face at z = 4.5 must read 4.5, not 2.25, and the 4.0 limit must stop short of it instead
        // of stretching to 8.
        const bool found = lane.w.Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, hit, c.filter);
        ASSERT_EQ(found, c.expect != 0);
        if (!found) continue;
        // Indexed by the case's expect value; slot 0 is only a placeholder, since misses have
        // already left the loop.
        const ColliderId expected[] = {{}, lane.trigger, lane.near, lane.far};
        EXPECT_EQ(hit.collider, expected[c.expect]);
        EXPECT_EQ(hit.body, lane.w.GetColliderBody(hit.collider));
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        // Boxes and balls have no triangles, so the index is -1 and no texture coordinate is
        // offered.
        EXPECT_EQ(hit.triangleIndex, -1);
        EXPECT_FALSE(hit.hasTexCoord);
    }
}

TEST(PhysicsRaycast, AllHitsSortedByDistance) {
    Lane lane;
    std::vector<RaycastHit> hits;
    // Looking back from z = 20, the ray meets the ball at z = 10.5, the box at 5.5 and the trigger
    // at 3.5, which are distances of 9.5, 14.5 and 16.5. This is the reverse of creation order, so
    // an unsorted result would likely show.
    lane.w.RaycastAll({0, 0, 20}, {0, 0, -1}, 100, hits, {kAllLayers, true});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, lane.far);
    EXPECT_EQ(hits[1].collider, lane.near);
    EXPECT_EQ(hits[2].collider, lane.trigger);
    EXPECT_NEAR(hits[0].distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hits[1].normal.z, 1.0f, 1e-3f);
    // Reuses the filled vector: a size of 2 shows that the old hits are replaced, as appending
    // would give 5.
    lane.w.RaycastAll({0, 0, 20}, {0, 0, -1}, 100, hits);
    EXPECT_EQ(hits.size(), 2u);
}

TEST(PhysicsRaycast, SeesBodiesWhereTheLastStepLeftThem) {
    Lane lane;
    const BodyId farBody = lane.w.GetColliderBody(lane.far);
    lane.w.SetVelocity(farBody, {0, 50, 0});
    lane.w.Step(PhysicsWorld::kFixedStep);  // the ball moves 1 m up, off the ray
    RaycastHit hit;
    // Starts at z = 7, beyond the near box, which would otherwise be hit first. The raised ball
    // spans y = 0.5 to 1.5, so a ray at y = 0 passes under it.
    ASSERT_TRUE(lane.w.Raycast({0, 0, 7}, {0, 0, 1}, 100, hit) == false);
    ASSERT_TRUE(lane.w.Raycast({0, 1, 7}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, lane.far);
}

TEST(PhysicsRaycast, FindsTheCompoundChildThatWasHit) {
    PhysicsWorld w;
    BodyDesc d;
    d.type = BodyType::Kinematic;
    d.position = {0, 0, 5};
    const BodyId b = w.CreateBody(d);
    ColliderDesc front(ShapeDesc::Box(glm::vec3(0.5f)));
    // Child positions are relative to the body at z = 5: the front box is centred at z = 4 with
    // its face at 3.5, the back ball at z = 6 with its near side at 5.5.
    front.position = {0, 0, -1};
    front.layer = 4;
    ColliderDesc back(ShapeDesc::Sphere(0.5f));
    back.position = {0, 0, 1};
    back.layer = 6;
    const ColliderId frontId = w.AddCollider(b, front);
    const ColliderId backId = w.AddCollider(b, back);
    RaycastHit hit;
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, frontId);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    // Clearing bit 4 hides the front child alone, so the filter has to work per child and not per
    // body.
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, {~(1u << 4), false}));
    EXPECT_EQ(hit.collider, backId);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    w.SetColliderEnabled(backId, false);
    // With the front child masked out and the back one disabled, nothing on the body is left to
    // hit.
    EXPECT_FALSE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, {~(1u << 4), false}));
}

TEST(PhysicsRaycast, MeshHitCarriesTheInterpolatedTextureCoordinate) {
    struct Case {
        const char* name;
        glm::vec3 bodyPosition;
        glm::quat bodyRotation;
        glm::vec3 scale;
        glm::vec3 origin, direction;
        glm::vec2 uv;
        glm::vec3 normal;
    } cases[] = {
        {"quad middle",
         {0, 0, 5},
         glm::quat(1, 0, 0, 0),
         glm::vec3(1),
         {0, 0, 0},
         {0, 0, 1},
         {0.5f, 0.5f},
         {0, 0, -1}},
        {"lower right, other triangle",
         {0, 0, 5},
         glm::quat(1, 0, 0, 0),
         glm::vec3(1),
         {0.5f, -0.5f, 0},
         {0, 0, 1},
         {0.75f, 0.25f},
         {0, 0, -1}},
        {"from behind",
         {0, 0, 5},
         glm::quat(1, 0, 0, 0),
         glm::vec3(1),
         {-0.5f, 0.5f, 10},
         {0, 0, -1},
         {0.25f, 0.75f},
         {0, 0, 1}},
        // Turned 90 degrees about y the quad faces +x and its u runs along -z; scaled 2 it spans 4 m.
        {"turned and scaled",
         {5, 0, 0},
         glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)),
         {2, 2, 1},
         {0, 1, 0.5f},
         {1, 0, 0},
         {0.375f, 0.75f},
         {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        BodyDesc d;
        d.position = c.bodyPosition;
        d.rotation = c.bodyRotation;
        const BodyId b = w.CreateBody(d);
        const ColliderId mesh = w.AddCollider(b, ShapeDesc::Mesh(Quad(), c.scale));
        ASSERT_TRUE(mesh);
        RaycastHit hit;
        ASSERT_TRUE(w.Raycast(c.origin, c.direction, 100, hit));
        EXPECT_EQ(hit.collider, mesh);
        EXPECT_GE(hit.triangleIndex, 0);
        ASSERT_TRUE(hit.hasTexCoord);
        EXPECT_NEAR(hit.texCoord.x, c.uv.x, 1e-3f);
        EXPECT_NEAR(hit.texCoord.y, c.uv.y, 1e-3f);
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-4f);
    }
}

TEST(PhysicsRaycast, MeshOnAMovedKinematicBodyFollowsIt) {
    PhysicsWorld w;
    BodyDesc d;
    d.type = BodyType::Kinematic;
    d.position = {0, 0, 5};
    const BodyId b = w.CreateBody(d);
    w.AddCollider(b, ShapeDesc::Mesh(Quad()));
    w.MoveKinematic(b, {0.5f, 0, 5}, glm::quat(1, 0, 0, 0));
    // The move is only a target until a step carries it out, and the ray is cast after that step.
    w.Step(PhysicsWorld::kFixedStep);
    RaycastHit hit;
    ASSERT_TRUE(w.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    // With the quad shifted by 0.5, the ray at x = 0 meets local x = -0.5, so u is 0.25. A mesh
    // left behind would give 0.5.
    EXPECT_NEAR(hit.texCoord.x, 0.25f, 1e-3f);
}

TEST(PhysicsMesh, BadMeshDataIsRefusedWithItsName) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> positions;
        std::vector<uint32_t> indices;
        std::vector<glm::vec2> uvs;
        const char* message;
        bool built;
    } cases[] = {
        {"empty", {}, {}, {}, "mesh collider 'm': no triangles", false},
        {"partial triangle",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {0, 1},
         {},
         "2 indices is not a whole number",
         false},
        {"index past the end",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {0, 1, 7},
         {},
         "index 2 of triangle 0 is 7",
         false},
        {"nan vertex",
         {{0, 0, 0}, {NAN, 0, 0}, {0, 1, 0}},
         {0, 1, 2},
         {},
         "vertex 1 is not a finite position",
         false},
        {"uv count",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {0, 1, 2},
         {{0, 0}},
         "1 texture coordinates for 3 vertices",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto mesh = TriangleMesh::Create("m", c.positions, c.indices, c.uvs);
        EXPECT_EQ(mesh != nullptr, c.built);
        EXPECT_TRUE(log.Contains(c.message));
        if (mesh) {
            EXPECT_FALSE(mesh->HasTexCoords());
        }
    }
    // A mesh collider cannot go on a dynamic body, nor become one's.
    LogCapture log;
    PhysicsWorld w;
    BodyDesc d;
    d.type = BodyType::Dynamic;
    EXPECT_FALSE(w.AddCollider(w.CreateBody(d), ShapeDesc::Mesh(Quad())));
    const BodyId still = w.CreateBody(BodyDesc{});
    w.AddCollider(still, ShapeDesc::Mesh(Quad()));
    w.SetBodyType(still, BodyType::Dynamic);
    EXPECT_EQ(w.GetBodyType(still), BodyType::Static);
    EXPECT_TRUE(log.Contains("cannot be dynamic"));
}

TEST(PhysicsOverlap, SphereAndBoxFindTouchingColliders) {
    Lane lane;
    std::vector<ColliderId> found;
    lane.w.OverlapSphere({0, 0, 4}, 1.2f, found);
    EXPECT_EQ(found, std::vector<ColliderId>{lane.near});
    lane.w.OverlapSphere({0, 0, 4}, 1.2f, found, {kAllLayers, true});
    EXPECT_EQ(found.size(), 2u);
    lane.w.OverlapSphere({0, 0, 4}, 0.4f, found, {kAllLayers, true});
    EXPECT_TRUE(found.empty());
    // A long box along z reaches all three; a mask keeps only layer 2.
    lane.w.OverlapBox({0, 0, 6}, {0.2f, 0.2f, 5}, glm::quat(1, 0, 0, 0), found, {kAllLayers, true});
    EXPECT_EQ(found.size(), 3u);
    lane.w.OverlapBox({0, 0, 6}, {0.2f, 0.2f, 5}, glm::quat(1, 0, 0, 0), found, {1u << 2, true});
    EXPECT_EQ(found, std::vector<ColliderId>{lane.far});
    // Turned 90 degrees about y the same box lies across the lane and reaches only the near box.
    lane.w.OverlapBox({0, 0, 5}, {0.2f, 0.2f, 5}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)),
                      found);
    EXPECT_EQ(found, std::vector<ColliderId>{lane.near});
}
