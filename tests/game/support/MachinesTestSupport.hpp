#pragma once
// Shared set-up of the machine tests: a fresh world, clock and input per test, every component type
// registered, the real content folder and layer names, and helpers that step frames and build small
// object trees by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimComponents.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/GameComponents.hpp"
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::game::test {

// Stands for "another collider" in trigger hooks called by hand.
struct Touch : Component {};

// A machine of a small gameplay scene: its PlayerName, its object's JSON (named `path`) and its panels.
struct MachineEntry {
    std::string playerName;
    std::string object;
};

// A task object with the three children PlayerConfig expects; `markers` are more component entries (the
// task kind), `during` the objects shown during the task (its targets).
inline std::string TaskJson(const std::string& name, const std::string& machine, const std::string& markers,
                            const std::string& during, bool hasStartingPoint = false) {
    return R"({ "name": ")" + name + R"(", "active": false, "components": [
        { "type": "PlayerConfig", "playerVehicleConfig": { "m_vehicleName": ")" +
           machine + R"(" }, "hasPlayerStartingPoint": )" + (hasStartingPoint ? "true" : "false") + " }" +
           (markers.empty() ? "" : ", " + markers) + R"( ],
      "children": [ { "name": "Start" }, { "name": "AtEnd", "active": false }, { "name": "During", "children": [ )" +
           during + " ] } ] }";
}

// Just enough of the gameplay scene for machines and tasks: the level flow (one level of `tasks`, then
// a trailing task so that every task under test hands over through the blink panel), the machine list
// and the HUD's notification panel, welding button and bar.
inline std::string MiniGameplay(const std::vector<MachineEntry>& machines,
                                const std::vector<std::string>& tasks, const std::string& extraRoots = "") {
    std::string players, objects, taskList;
    for (size_t i = 0; i < machines.size(); ++i) {
        const std::string sep = i ? ", " : "";
        players += sep + R"({ "m_playerName": ")" + machines[i].playerName +
                   R"(", "VehicleObject": { "path": ")" + machines[i].playerName + R"(" } })";
        objects += sep + machines[i].object;
    }
    for (const std::string& t : tasks) taskList += t + ",\n";
    taskList += TaskJson("PickTask trailing", machines.front().playerName, "", "");
    return R"({ "objects": [
  { "name": "Scene", "components": [ { "type": "SceneController", "currentLevel": 1 } ] },
  { "name": "Game", "components": [ { "type": "GameController", "m_playerController": { "ref": "machines" } } ],
    "children": [ { "name": "Levels", "components": [ { "type": "LevelsController", "levelTime": [300] } ],
                    "children": [ { "name": "Level1", "active": false, "children": [ )" +
           taskList + R"( ] } ] } ] },
  { "id": "machines", "name": "Machines", "components": [ { "type": "PlayerController", "players": [ )" +
           players + R"( ] } ], "children": [ )" + objects + R"( ] },
  { "name": "UI", "components": [ { "type": "DialogManager" } ], "children": [
      { "name": "HUD", "components": [ { "type": "GamplayUIController", "blinkPanel": { "ref": "blink" },
            "NotificationPanel": { "ref": "note" }, "WeldingBtnParent": { "ref": "weldButtons" },
            "WeldingFill": { "ref": "weldFill" } } ],
        "children": [
          { "id": "blink", "name": "Blink", "active": false, "components": [ { "type": "ResetBlink" } ] },
          { "id": "note", "name": "Note", "active": false, "children": [ { "name": "Frame", "children": [
              { "name": "Label", "components": [ { "type": "Text" } ] } ] } ] },
          { "id": "weldButtons", "name": "WeldButtons", "children": [ { "name": "WeldButton" } ] },
          { "id": "weldFill", "name": "WeldFill", "components": [ { "type": "Image", "fillAmount": 0 } ] } ] } ] }
  )" + extraRoots +
           R"(
] })";
}

struct MachineFixture : ::testing::Test {
    static constexpr float kDt = 1.0f / 60.0f;
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it

    void SetUp() override {
        RegisterEngineComponents();
        RegisterUiComponents();
        RegisterAnimComponents();
        RegisterGameComponents();
        Content::SetRoot(SLIPWAY_CONTENT_DIR);
        Layers::Load();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kDt);
    }
    // Steps frames until `seconds` of game time have passed since now.
    void Seconds(float seconds) {
        const float until = Time::time() + seconds;
        while (Time::time() + 1e-4f < until) world.RunFrame(kDt);
    }
    Object& Child(Object& parent, const std::string& name, Vec3 localPosition = Vec3(0.0f)) {
        Object& o = world.CreateObject(name, &parent);
        o.transform().SetLocalPosition(localPosition);
        return o;
    }
    // An object on a named layer carrying a stand-in collider, to hand to trigger hooks.
    Touch& Toucher(const std::string& name, const std::string& layer = "Default",
                   const std::string& tag = "Untagged") {
        Object& o = world.CreateObject(name);
        o.SetLayer(Layers::NameToLayer(layer));
        o.SetTag(tag);
        return *o.AddComponent<Touch>();
    }
    void Load(const std::string& json, const std::string& label = "machines-test.json") {
        LoadReport report;
        SceneLoader::LoadFromString(world, json, label, report);
        ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
    }

    World world;
};

}  // namespace slipway::game::test
