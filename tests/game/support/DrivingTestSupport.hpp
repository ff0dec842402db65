#pragma once
// Shared set-up of the driving, parking, rail and scene-effect tests: a small gameplay scene (level
// controller, machines, HUD with the blink panel, vehicle camera) built from inline JSON around the
// task objects a test passes in, a stand-in camera-angle switcher that records its calls, and frames
// stepped at 60 per second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/routines/Behaviour.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/UiComponents.hpp"
#include "engine/vehicles/VehicleCameraController.hpp"
#include "engine/vehicles/VehicleComponents.hpp"
#include "game/GameComponents.hpp"
#include "game/flow/SceneController.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/levels/PlayerController.hpp"
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::game::test {

// Records what the driving tasks ask of the camera-angle switcher ("ChangeCamera:1", "ResetCamera").
struct RecordingCameraAngles : Behaviour {
    std::vector<std::string> calls;
    void ChangeCamera(int index) { calls.push_back("ChangeCamera:" + std::to_string(index)); }
    void ResetCamera() { calls.push_back("ResetCamera"); }
    static void Reflect(ComponentBuilder<RecordingCameraAngles>& b) {
        SLIPWAY_METHOD(b, ChangeCamera);
        SLIPWAY_METHOD(b, ResetCamera);
    }
};

// A task object with the three children PlayerConfig expects (starting point, end group, task group).
// `components` are further component entries after the PlayerConfig, `during` the task group's children.
inline std::string DrivingTask(const std::string& name, const std::string& machine,
                               const std::string& components = "", const std::string& during = "",
                               const std::string& start = "[0, 0, 0]") {
    return R"({ "name": ")" + name + R"(", "active": false, "components": [
        { "type": "PlayerConfig", "playerVehicleConfig": { "m_vehicleName": ")" +
           machine + R"(" }, "hasPlayerStartingPoint": true })" +
           (components.empty() ? "" : ", " + components) +
           R"( ],
      "children": [
        { "name": "Start", "position": )" +
           start + R"( },
        { "name": "AtEnd", "active": false },
        { "name": "During", "children": [ )" +
           during + R"( ] } ] })";
}

// Roots: Scene (SceneController), Game (GameController; Mode0/Levels/Level1 holding `tasks`), Machines
// (Rail with a first child "Bogie"; Roof, tagged "Player" and carrying `roofComponents`), Angles, Camera
// (orbit camera), UI (DialogManager, HUD with the blink panel), then `extraRoots` (", { ... }").
inline std::string DrivingScene(const std::vector<std::string>& tasks, const std::string& extraRoots = "",
                                const std::string& roofComponents = "") {
    std::string level;
    for (size_t i = 0; i < tasks.size(); ++i) level += (i ? ",\n" : "") + tasks[i];
    return R"({ "objects": [
  { "name": "Scene", "components": [ { "type": "SceneController", "currentLevel": 1 } ] },
  { "name": "Game", "components": [ { "type": "GameController", "m_playerController": { "ref": "machines" },
        "m_multipleCameraAngles": { "ref": "angles" }, "cameraController": { "ref": "camera" } } ],
    "children": [ { "name": "Mode0", "children": [
      { "name": "Levels", "components": [ { "type": "LevelsController", "levelTime": [300] } ],
        "children": [ { "name": "Level1", "active": false, "children": [ )" +
           level + R"( ] } ] } ] } ] },
  { "id": "machines", "name": "Machines", "components": [ { "type": "PlayerController", "players": [
        { "m_playerName": "RailsMove", "VehicleObject": { "path": "Rail" } },
        { "m_playerName": "RoofCrane", "VehicleObject": { "path": "Roof" } } ] } ],
    "children": [
      { "name": "Rail", "children": [ { "name": "Bogie", "position": [0, 0.5, 0] } ] },
      { "name": "Roof", "tag": "Player", "position": [50, 0, 0], "components": [ )" +
           roofComponents + R"( ] } ] },
  { "id": "angles", "name": "Angles", "components": [ { "type": "RecordingCameraAngles" } ] },
  { "name": "Camera", "components": [ { "type": "VehicleCameraController", "id": "camera", "mode": "Orbit",
        "target": { "path": "/Machines/Rail" },
        "orbit": { "distance": 20, "minDistance": 0.5, "maxDistance": 30 } } ] },
  { "name": "UI", "components": [ { "type": "DialogManager", "Screens": [
        { "_ScreenName": "Gameplay", "ScreenObject": { "path": "HUD" } } ] } ],
    "children": [ { "name": "HUD", "components": [ { "type": "GamplayUIController", "blinkPanel": { "ref": "blink" } } ],
        "children": [ { "id": "blink", "name": "Blink", "active": false, "components": [ { "type": "ResetBlink" } ] } ] } ] }
  )" + extraRoots +
           R"(
] })";
}

inline void RegisterDrivingTestTypes() {
    RegisterEngineComponents();
    RegisterUiComponents();
    RegisterAnimComponents();
    RegisterVehicleComponents();
    RegisterGameComponents();
    ComponentRegistry::Register<RecordingCameraAngles>("RecordingCameraAngles");
}

struct DrivingTest : ::testing::Test {
    static constexpr float kDt = 1.0f / 60.0f;
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it

    void SetUp() override {
        RegisterDrivingTestTypes();
        Content::SetRoot(SLIPWAY_CONTENT_DIR);
    }

    void Load(const std::string& json) {
        LoadReport report;
        SceneLoader::LoadFromString(world, json, "driving-test.json", report);
        ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
        levels = world.FindByPath("Game/Mode0/Levels")->GetComponent<LevelsController>();
        camera = world.FindByPath("Camera")->GetComponent<VehicleCameraController>();
        angles = world.FindByPath("Angles")->GetComponent<RecordingCameraAngles>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kDt);
    }
    // Steps frames until `seconds` of game time have passed since now.
    void Seconds(float seconds) {
        const float until = Time::time() + seconds;
        while (Time::time() + 1e-4f < until) world.RunFrame(kDt);
    }
    Object& Find(const std::string& path) {
        Object* o = world.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string TaskPath(const std::string& task) { return "Game/Mode0/Levels/Level1/" + task; }
    // The level has handed the finished task over: the blink panel between two tasks shows.
    bool HandedOver() { return Find("UI/HUD/Blink").activeSelf(); }

    World world;
    LevelsController* levels = nullptr;
    VehicleCameraController* camera = nullptr;
    RecordingCameraAngles* angles = nullptr;
};

// The real gameplay scene at one level, with a recording ad service (the level-end screens ask for
// interstitials).
struct GameplayLevelTest : DrivingTest {
    void LoadLevel(int level) {
        Layers::Load();
        Ads::Use(&ads);
        SceneManager& scenes = SceneManager::For(world);
        ASSERT_TRUE(scenes.LoadBuildList());
        ASSERT_TRUE(scenes.LoadSceneNow(4));
        ASSERT_TRUE(SceneController::instance);
        SceneController::instance->currentLevel = level;
        levels = GameController::instance->m_levelController.Get();
        ASSERT_NE(levels, nullptr);
    }
    void TearDown() override {
        Ads::Use(nullptr);
        DrivingTest::TearDown();
    }
    std::string CurrentTask() const {
        Object* task = levels->getCurrentTask();
        return task ? task->name() : "<none>";
    }
    RecordingAdService ads;
};

}  // namespace slipway::game::test
