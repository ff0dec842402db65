// Camera angles: the HUD's switcher copies the chosen angle of the machine in control into the vehicle
// camera and shows its number; machine changes start at the first angle.
#include <functional>

#include "DrivingTestSupport.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/controls/MultipleCameraAnglesUI.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

// The roof crane carries four angles: 0 orbits its hook, 1 follows its body, 2 has no settings, 3 is a
// fixed angle without a look-at point. The rail mover has no angle list.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Game", "components": [ { "type": "GameController", "m_playerController": { "ref": "machines" },
        "cameraController": { "ref": "camera" }, "m_multipleCameraAngles": { "ref": "switcher" } } ] },
  { "id": "machines", "name": "Machines", "components": [ { "type": "PlayerController", "players": [
        { "m_playerName": "RailsMove", "VehicleObject": { "path": "Rail" } },
        { "m_playerName": "RoofCrane", "VehicleObject": { "path": "Roof" } } ] } ],
    "children": [
      { "name": "Rail" },
      { "name": "Roof", "children": [
        { "name": "Hook", "position": [0, -5, 0] },
        { "name": "Angles", "components": [ { "type": "VehicleCameraAnglesConfig" } ], "children": [
          { "name": "Orbit", "components": [ { "type": "MyVehicleViewConfig", "lookAtPoint": { "path": "../../Hook" },
              "mode": "Orbit", "startOrbitX": 30, "startOrbitY": 25, "distance": 12, "minDistance": 4,
              "maxDistance": 20, "minVerticalAngle": 10, "maxVerticalAngle": 60 } ] },
          { "name": "Follow", "components": [ { "type": "MyVehicleViewConfig", "lookAtPoint": { "path": "../.." },
              "mode": "SmoothFollow", "viewHeightRatio": 0.3, "smoothFollowDistance": 9 } ] },
          { "name": "Bare" },
          { "name": "Cab", "position": [1, 2, 3], "components": [ { "type": "MyVehicleViewConfig", "mode": "Fixed" } ] }
        ] } ] } ] },
  { "name": "Camera", "components": [ { "type": "VehicleCameraController", "id": "camera", "mode": "Orbit",
        "target": { "path": "/Machines/Rail" } } ] },
  { "name": "HUD", "components": [ { "type": "MultipleCameraAnglesUI", "id": "switcher", "cameraNoText": { "path": "Number" } } ],
    "children": [ { "name": "Number", "components": [ { "type": "RectTransform" }, { "type": "Text", "text": "-" } ] } ] }
] })";

struct CameraAnglesTest : DrivingTest {
    void SetUp() override {
        DrivingTest::SetUp();
        LoadReport report;
        SceneLoader::LoadFromString(world, kScene, "camera-angles-test.json", report);
        ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
        camera = world.FindByPath("Camera")->GetComponent<VehicleCameraController>();
        switcher = world.FindByPath("HUD")->GetComponent<MultipleCameraAnglesUI>();
        Frames(1);
        pc = world.FindByPath("Machines")->GetComponent<PlayerController>();
        pc->SetVehicle(PlayerName::RoofCrane);
    }
    std::string Label() { return world.FindByPath("HUD/Number")->GetComponent<ui::Text>()->text; }
    Object* Target() { return camera->target.Get(); }

    MultipleCameraAnglesUI* switcher = nullptr;
    PlayerController* pc = nullptr;
};

TEST_F(CameraAnglesTest, ChoicesWrapRoundTheMachinesListAndTheLabelCountsFromOne) {
    struct Step {
        const char* what;
        std::function<void(MultipleCameraAnglesUI&)> choose;
        int index;
        const char* label;
    };
    const std::vector<Step> steps = {
        {"reset", [](auto& s) { s.ResetCamera(); }, 0, "1"},
        {"change to 1", [](auto& s) { s.ChangeCamera(1); }, 1, "2"},
        {"change to 5 wraps", [](auto& s) { s.ChangeCamera(5); }, 1, "2"},
        {"next", [](auto& s) { s.NextCamera(); }, 2, "3"},
        {"next", [](auto& s) { s.NextCamera(); }, 3, "4"},
        {"next wraps", [](auto& s) { s.NextCamera(); }, 0, "1"},
        {"negative stays in the list", [](auto& s) { s.ChangeCamera(-1); }, 3, "4"},
    };
    for (const Step& step : steps) {
        step.choose(*switcher);
        EXPECT_EQ(switcher->currentCameraIndex, step.index) << step.what;
        EXPECT_EQ(Label(), step.label) << step.what;
    }
}

TEST_F(CameraAnglesTest, AnAngleWritesEverySettingAndResetsTheOrbitThePlayerTurned) {
    switcher->ResetCamera();
    Object* hook = world.FindByPath("Machines/Roof/Hook");
    EXPECT_EQ(Target(), hook);
    EXPECT_EQ(camera->fixedModeTarget.Get(), hook);
    EXPECT_EQ(camera->mode, VehicleCameraMode::Orbit);
    EXPECT_FLOAT_EQ(camera->orbit.distance, 12.0f);
    EXPECT_FLOAT_EQ(camera->orbit.minDistance, 4.0f);
    EXPECT_FLOAT_EQ(camera->orbit.maxDistance, 20.0f);
    EXPECT_FLOAT_EQ(camera->orbit.minVerticalAngle, 10.0f);
    EXPECT_FLOAT_EQ(camera->orbit.maxVerticalAngle, 60.0f);

    // The player orbits and zooms; choosing the angle again puts the camera back at its start.
    camera->orbit.horizontal = 200.0f;
    camera->orbit.vertical = 55.0f;
    camera->orbit.distance = 19.0f;
    switcher->ChangeCamera(0);
    EXPECT_FLOAT_EQ(camera->orbit.horizontal, 30.0f);
    EXPECT_FLOAT_EQ(camera->orbit.vertical, 25.0f);
    EXPECT_FLOAT_EQ(camera->orbit.distance, 12.0f);

    switcher->ChangeCamera(1);
    EXPECT_EQ(Target(), world.FindByPath("Machines/Roof"));
    EXPECT_EQ(camera->mode, VehicleCameraMode::SmoothFollow);
    EXPECT_FLOAT_EQ(camera->smoothFollow.viewHeightRatio, 0.3f);
    EXPECT_FLOAT_EQ(camera->smoothFollow.distance, 9.0f);

    // Without a look-at point the angle object itself is both the followed and the mounted target.
    switcher->ChangeCamera(3);
    Object* cab = world.FindByPath("Machines/Roof/Angles/Cab");
    EXPECT_EQ(Target(), cab);
    EXPECT_EQ(camera->fixedModeTarget.Get(), cab);
    EXPECT_EQ(camera->mode, VehicleCameraMode::Fixed);
}

TEST_F(CameraAnglesTest, MissingListsAndSettingsLeaveTheCameraAsItWas) {
    switcher->ChangeCamera(1);
    Object* before = Target();
    {
        // An angle without settings: the number moves on, the camera stays, and the content is named.
        LogCapture log;
        switcher->NextCamera();
        EXPECT_EQ(switcher->currentCameraIndex, 2);
        EXPECT_EQ(Label(), "3");
        EXPECT_EQ(Target(), before);
        EXPECT_EQ(log.Count("has no MyVehicleViewConfig"), 1u);
    }
    // A machine without an angle list: nothing changes on the camera or the label.
    pc->SetVehicle(PlayerName::RailsMove);
    switcher->ChangeCamera(3);
    EXPECT_EQ(switcher->currentCameraIndex, 2);
    EXPECT_EQ(Label(), "3");
    EXPECT_EQ(Target(), before);
    switcher->ResetCamera();
    EXPECT_EQ(switcher->currentCameraIndex, -1);
    EXPECT_EQ(Target(), before);
}

// The real gameplay scene: the first task's machine starts at its first angle, and the HUD's camera
// button steps through the angles.
struct GameplayCameraTest : DrivingTest {};

TEST_F(GameplayCameraTest, TheGameplaySceneStartsEachMachineAtItsFirstAngleAndTheButtonStepsOn) {
    Layers::Load();
    SceneManager& scenes = SceneManager::For(world);
    ASSERT_TRUE(scenes.LoadBuildList());
    ASSERT_TRUE(scenes.LoadSceneNow(4));
    Frames(5);
    GameController* gc = GameController::instance.Get();
    ASSERT_NE(gc, nullptr);
    auto* switcher = dynamic_cast<MultipleCameraAnglesUI*>(gc->m_multipleCameraAngles.Get());
    auto* vehicleCamera = dynamic_cast<VehicleCameraController*>(gc->cameraController.Get());
    ASSERT_NE(switcher, nullptr);
    ASSERT_NE(vehicleCamera, nullptr);
    Object* machine = gc->m_playerController->m_player();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(switcher->currentCameraIndex, 0);
    ASSERT_NE(vehicleCamera->target.Get(), nullptr);
    EXPECT_TRUE(vehicleCamera->target->IsChildOf(*machine)) << vehicleCamera->target->name();

    Object* first = vehicleCamera->target.Get();
    switcher->gameObject().GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_EQ(switcher->currentCameraIndex, 1);
    EXPECT_EQ(switcher->cameraNoText->text, "2");
    EXPECT_NE(vehicleCamera->target.Get(), first);
}

}  // namespace
