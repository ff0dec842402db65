// The vehicle camera: where each mode puts the camera, how the orbit turns and zooms from the mouse
// axes within its limits, and that content can set every mode and setting.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/vehicles/VehicleCameraController.hpp"
#include "engine/vehicles/VehicleComponents.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;

namespace {

// Fixed, so that the easing below is repeatable: 240 frames are four seconds.
constexpr float kDt = 1.0f / 60.0f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Whether the camera's forward axis points at `point`.
bool LooksAt(const Transform& camera, const Vec3& point) {
    // `point` must differ from the camera's position, since a zero vector has no direction. A dot
    // product above 0.9999 allows the view to be off by about 0.8 degrees.
    const Vec3 towards = glm::normalize(point - camera.position());
    return glm::dot(camera.forward(), towards) > 0.9999f;
}

struct VehicleCameraTest : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        RegisterVehicleComponents();
        vehicle = &world.CreateObject("Vehicle");
        vehicle->transform().SetPosition({10, 0, 5});
        camera = world.CreateObject("Camera").AddComponent<VehicleCameraController>();
        camera->target = vehicle;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kDt);
    }
    Transform& cam() { return camera->transform(); }

    World world;
    Object* vehicle = nullptr;
    VehicleCameraController* camera = nullptr;
};

}  // namespace

TEST_F(VehicleCameraTest, FixedModeRidesOnItsMountPoint) {
    // A child of the vehicle, so moving the vehicle moves the mount, and the test can compare
    // world positions.
    Object& mount = world.CreateObject("Cab", vehicle);
    mount.transform().SetLocalPosition({0, 2, 1});
    mount.transform().SetLocalEulerAngles({10, 0, 0});
    camera->mode = VehicleCameraMode::Fixed;
    camera->fixedModeTarget = &mount;
    Frames(1);
    ExpectNear(cam().position(), mount.transform().position());
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_GT(std::abs(glm::dot(cam().rotation(), mount.transform().rotation())), 0.9999f);

    // It follows the machine at once, turning with it.
    vehicle->transform().SetPositionAndRotation({0, 0, 40}, math::FromEuler({0, 90, 0}));
    // One frame is enough because this mode has no easing; a damped camera would still be on its
    // way.
    Frames(1);
    ExpectNear(cam().position(), mount.transform().position());
    ExpectNear(cam().forward(), mount.transform().forward());

    // Without a mount point the target itself is the mount.
    camera->fixedModeTarget = nullptr;
    Frames(1);
    ExpectNear(cam().position(), vehicle->transform().position());
}

TEST_F(VehicleCameraTest, SmoothFollowSitsBehindAndAboveAndEasesAfterTheTarget) {
    vehicle->transform().SetEulerAngles({0, 90, 0});  // heading along +X
    // The height is the distance times the ratio: 8 x 0.25 = 2. Heading along +X from (10, 0, 5),
    // eight behind is x 2.
    camera->smoothFollow.distance = 8;
    camera->smoothFollow.viewHeightRatio = 0.25f;
    Frames(1);
    // The first frame places the camera outright: 8 behind on the ground plane, 2 up, looking at it.
    ExpectNear(cam().position(), {2, 2, 5});
    EXPECT_TRUE(LooksAt(cam(), {10, 0, 5}));

    // The translation is along the vehicle's own axes: its forward is +X after the turn, so x
    // grows and z stays 5.
    vehicle->transform().Translate({0, 0, 10});  // ten forward, to (20, 0, 5)
    Frames(1);
    // The camera's goal has jumped from x 2 to x 12. After one frame it must have covered more
    // than 0.5 of those ten units but less than 9.
    EXPECT_GT(cam().position().x, 2.5f) << "the camera moves after the target";
    EXPECT_LT(cam().position().x, 11.0f) << "but eases rather than jumping";
    // Long enough to close the gap of ten units to within 0.01.
    Frames(240);
    ExpectNear(cam().position(), {12, 2, 5}, 1e-2f);
    EXPECT_TRUE(LooksAt(cam(), {20, 0, 5}));

    // A new target is a cut: the camera is behind it in the same frame.
    Object& other = world.CreateObject("Other");
    other.transform().SetPosition({-50, 0, 0});
    // Only the target is assigned; the controller has to notice the change itself. The new one is
    // not turned and faces +Z, so behind it is -Z, and the heading is cut over along with the
    // position.
    camera->target = &other;
    Frames(1);
    ExpectNear(cam().position(), {-50, 2, -8});
    EXPECT_TRUE(LooksAt(cam(), {-50, 0, 0}));
}

TEST_F(VehicleCameraTest, OrbitTurnsAndZoomsFromTheMouseAxesWithinItsLimits) {
    camera->mode = VehicleCameraMode::Orbit;
    // A reference to the live settings: the controller writes the turned and zoomed values back
    // into them, so the loop below reads its results here.
    OrbitSettings& o = camera->orbit;
    o.horizontal = 330;
    o.vertical = 20;
    o.distance = 5;
    o.minDistance = 2;
    o.maxDistance = 9;
    o.minVerticalAngle = -5;
    o.maxVerticalAngle = 60;
    // Speeds are applied per frame to the axis value, without the frame time: a mouse x of 0.25
    // turns by 0.25 x 40 = 10 degrees, from 330 to 340.
    o.horizontalSpeed = 40;
    o.verticalSpeed = 25;
    o.zoomSpeed = 1.5f;

    // Virtual axes read at most 1 a frame, so the limits are reached over a few frames.
    struct Case {
        const char* what;
        float mouseX, mouseY, wheel;
        int frames;
        float horizontal, vertical, distance;  // afterwards
    };
    // The rows build on each other, each starting where the one before ended. A full turn of 40
    // takes 340 to 380, which wraps to 20. Three frames down would take 60 to -15 and stop at -5;
    // six frames out would take 2 to 11 and stop at 9.
    const Case cases[] = {
        {"no input holds still", 0, 0, 0, 1, 330, 20, 5},
        {"mouse x turns", 0.25f, 0, 0, 1, 340, 20, 5},
        {"turning wraps past a full circle", 1, 0, 0, 1, 20, 20, 5},
        {"mouse y raises", 0, 0.8f, 0, 1, 20, 40, 5},
        {"up to the highest angle", 0, 1, 0, 1, 20, 60, 5},
        {"down to the lowest angle", 0, -1, 0, 3, 20, -5, 5},
        {"the wheel zooms in", 0, 0, 1, 1, 20, -5, 3.5f},
        {"not closer than the smallest distance", 0, 0, 1, 2, 20, -5, 2},
        {"the wheel backwards zooms out, to the largest", 0, 0, -1, 6, 20, -5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three axes are set for each row, zeros included, because an axis keeps its value and
        // the last row's input would otherwise go on.
        Input::SetVirtualAxis("Mouse X", c.mouseX);
        Input::SetVirtualAxis("Mouse Y", c.mouseY);
        Input::SetVirtualAxis("Mouse ScrollWheel", c.wheel);
        Frames(c.frames);
        EXPECT_NEAR(o.horizontal, c.horizontal, 1e-3f);
        EXPECT_NEAR(o.vertical, c.vertical, 1e-3f);
        EXPECT_NEAR(o.distance, c.distance, 1e-3f);
        // Wherever it turns, the camera is `distance` from the target and looks at it.
        const Vec3 focus = vehicle->transform().position();
        EXPECT_NEAR(glm::length(cam().position() - focus), c.distance, 1e-3f);
        EXPECT_TRUE(LooksAt(cam(), focus));
        const Vec3 offset = glm::normalize(cam().position() - focus);
        // The y of a unit vector is the sine of its angle above the horizon, so the arcsine gives
        // back the vertical angle; at -5 the camera is below the target.
        EXPECT_NEAR(std::asin(offset.y) * math::kRad2Deg, c.vertical, 1e-2f) << "height above the horizon";
    }
}

TEST_F(VehicleCameraTest, OrbitAnglesAreWorldAnglesAndTheTargetsTurnDoesNotSwingTheCamera) {
    camera->mode = VehicleCameraMode::Orbit;
    camera->orbit.horizontal = 90;
    camera->orbit.vertical = 0;
    camera->orbit.distance = 4;
    Frames(1);
    ExpectNear(cam().position(), {6, 0, 5});  // looking along +X from the target's -X side
    // A camera that followed the heading would swing round to a new side here; the orbit stays at
    // x 10 - 4 = 6.
    vehicle->transform().SetEulerAngles({0, 135, 0});
    Frames(1);
    ExpectNear(cam().position(), {6, 0, 5});
}

TEST_F(VehicleCameraTest, AnOrbitDistanceShortenedFromOutsideIsHeldAtTheSmallestDistance) {
    // Tasks may shorten the distance without looking at the limits; the camera never passes through
    // the target to its other side.
    camera->mode = VehicleCameraMode::Orbit;
    camera->orbit.vertical = 0;
    camera->orbit.minDistance = 1.5f;
    // Taken as it is, -3 would put the camera at z 5 + 3 = 8, beyond the target. Held at 1.5 it
    // stays on the near side, at z 5 - 1.5 = 3.5, and the setting itself is corrected too.
    camera->orbit.distance = -3;
    Frames(1);
    EXPECT_FLOAT_EQ(camera->orbit.distance, 1.5f);
    ExpectNear(cam().position(), {10, 0, 3.5f});
}

TEST_F(VehicleCameraTest, MissingTargetsLeaveTheCameraWhereItIs) {
    cam().SetPosition({1, 2, 3});
    // The mount point is not set either, so Fixed mode has nothing to fall back on.
    camera->target = nullptr;
    for (VehicleCameraMode mode :
         {VehicleCameraMode::Fixed, VehicleCameraMode::SmoothFollow, VehicleCameraMode::Orbit}) {
        camera->mode = mode;
        Frames(1);
        ExpectNear(cam().position(), {1, 2, 3});
    }
}

TEST(VehicleCameraContent, EveryModeAndSettingLoadsFromASceneFile) {
    // This test does not use the fixture, so it has to register the vehicle components before the
    // loader meets their type name.
    RegisterVehicleComponents();
    World world;
    LoadReport report;
    SceneLoader::LoadFromString(world, R"({ "objects": [
      { "id": "car", "name": "Car", "children": [ { "id": "seat", "name": "Seat" } ] },
      { "name": "Camera", "components": [ { "type": "VehicleCameraController",
          "target": { "ref": "car" }, "fixedModeTarget": { "ref": "seat" }, "mode": "Orbit",
          "smoothFollow": { "distance": 7, "viewHeightRatio": 0.3, "positionDamping": 2, "rotationDamping": 3 },
          "orbit": { "horizontal": 45, "vertical": 15, "distance": 4, "minDistance": 1, "maxDistance": 8,
                     "minVerticalAngle": 0, "maxVerticalAngle": 70, "horizontalSpeed": 3,
                     "verticalSpeed": 2, "zoomSpeed": 6 } } ] } ] })",
                                "camera.json", report);
    ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
    auto* c = world.FindObject("Camera")->GetComponent<VehicleCameraController>();
    // The file refers to objects by `id`, while FindObject looks them up by `name`, hence `car`
    // there and `Car` here.
    EXPECT_EQ(c->target.Get(), world.FindObject("Car"));
    EXPECT_EQ(c->fixedModeTarget.Get(), world.FindObject("Seat"));
    EXPECT_EQ(c->mode, VehicleCameraMode::Orbit);
    EXPECT_FLOAT_EQ(c->smoothFollow.distance, 7);
    EXPECT_FLOAT_EQ(c->smoothFollow.viewHeightRatio, 0.3f);
    EXPECT_FLOAT_EQ(c->smoothFollow.positionDamping, 2);
    EXPECT_FLOAT_EQ(c->smoothFollow.rotationDamping, 3);
    const OrbitSettings& o = c->orbit;
    // Compared exactly, which works because these are small whole numbers that a float holds
    // without rounding; the ratio 0.3 above needs the tolerant check.
    EXPECT_EQ((std::vector<float>{o.horizontal, o.vertical, o.distance, o.minDistance, o.maxDistance,
                                  o.minVerticalAngle, o.maxVerticalAngle, o.horizontalSpeed, o.verticalSpeed,
                                  o.zoomSpeed}),
              (std::vector<float>{45, 15, 4, 1, 8, 0, 70, 3, 2, 6}));
}
