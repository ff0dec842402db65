#pragma once
// Shared set-up of the game-flow, level and scoring tests: a gameplay scene built from inline JSON with
// the level container, the machines, the HUD (timer, stars, blink panel, control panels) and the
// level-end screens, plus a stand-in for the camera-angle switcher that counts its resets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/routines/Behaviour.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/services/AdService.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "engine/services/RecordingAnalytics.hpp"
#include "engine/services/ServicesSystem.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/GameComponents.hpp"
#include "game/flow/SceneController.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerController.hpp"
#include "game/scoring/StarController.hpp"
#include "game/scoring/Timer.hpp"
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::game::test {

struct CountingCameraAngles : Behaviour {
    int resets = 0;
    void ResetCamera() { ++resets; }
    static void Reflect(ComponentBuilder<CountingCameraAngles>& b) { SLIPWAY_METHOD(b, ResetCamera); }
};

inline void RegisterSpineTestTypes() {
    RegisterEngineComponents();
    RegisterUiComponents();
    RegisterGameComponents();
    ComponentRegistry::Register<CountingCameraAngles>("CountingCameraAngles");
}

// A task child with the three children PlayerConfig expects (starting point, end group, task group);
// `config` is the PlayerConfig entry's fields, or empty for a bare task object.
inline std::string TaskObject(const std::string& name, const std::string& config = "",
                              const std::string& start = "[0, 0, 0]") {
    std::string components = config.empty() ? "[]" : R"([ { "type": "PlayerConfig", )" + config + " } ]";
    return R"({ "name": ")" + name + R"(", "active": false, "components": )" + components + R"(, "children": [
        { "name": "Start", "position": )" +
           start + R"(, "rotation": [0, 90, 0] },
        { "name": "AtEnd", "active": false },
        { "name": "During" } ] })";
}

// A character (or any child naming no task), active as authored.
inline std::string Character(const std::string& name, bool active = true) {
    return R"({ "name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + " }";
}

struct GameplayOptions {
    int currentLevel = 1;
    int modeNumber = 0;
    // Each level is a list of child objects (TaskObject / Character JSON).
    std::vector<std::vector<std::string>> levels;
    std::string levelTime = "[300, 300, 300, 300, 300, 300, 300, 300, 300]";
    bool hudStars = true;
    // More root objects, as a JSON list body (", { ... }").
    std::string extraRoots;
};

inline std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ",\n" : "") + items[i];
    return out;
}

inline std::string StarRow(const std::string& id, bool lit) {
    std::string slots;
    for (int i = 0; i < 3; ++i)
        slots += std::string(i ? ", " : "") + R"({ "name": "S)" + std::to_string(i) +
                 R"(", "children": [ { "name": "Lit", "active": )" + (lit ? "true" : "false") + " } ] }";
    return R"({ "id": ")" + id + R"(", "name": ")" + id + R"(", "children": [ )" + slots + " ] }";
}

inline std::string Label(const std::string& name) {
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "Text" } ] })";
}

// Roots: Scene (SceneController), Game (GameController; Mode0/Levels, Mode1), Machines (Roof, Claw,
// Fixed), Angles, Services (the analytics component), UI (DialogManager with HUD, LevelComplete,
// GameComplete and TimesUpRV screens).
inline std::string GameplayScene(const GameplayOptions& o) {
    std::vector<std::string> levels;
    for (size_t i = 0; i < o.levels.size(); ++i)
        levels.push_back(R"({ "name": "Level)" + std::to_string(i + 1) + R"(", "active": false, "children": [
            )" + Join(o.levels[i]) +
                         " ] }");
    std::string panels;
    for (int i = 0; i < 7; ++i)
        panels += std::string(i ? ", " : "") + R"({ "_ControlName": )" + std::to_string(i) +
                  R"(, "ControlUIObject": { "path": "/UI/HUD/Panels/P)" + std::to_string(i) + R"(" } })";
    std::string panelObjects;
    for (int i = 0; i < 7; ++i)
        panelObjects += std::string(i ? ", " : "") + R"({ "name": "P)" + std::to_string(i) + R"(" })";

    return R"({ "objects": [
  { "name": "Scene", "components": [ { "type": "SceneController", "currentLevel": )" +
           std::to_string(o.currentLevel) + R"(, "modeNumber": )" + std::to_string(o.modeNumber) + R"( } ] },
  { "name": "Services", "components": [ { "type": "AnalyticsInitialization" } ] },
  { "name": "Game", "components": [ { "type": "GameController", "timerScript": { "ref": "timer" },
        "m_playerController": { "ref": "machines" }, "m_multipleCameraAngles": { "ref": "angles" } } ],
    "children": [
      { "name": "Mode0", "children": [
          { "id": "levels", "name": "Levels", "components": [
              { "type": "LevelsController", "levelTime": )" +
           o.levelTime + R"( },
              { "type": "StarController", "Stars": )" +
           (o.hudStars ? R"({ "ref": "hudStars" })" : "null") +
           R"(, "LevelCompleteStarUI": { "ref": "lcStars" } } ],
            "children": [ )" +
           Join(levels) + R"( ] } ] },
      { "name": "Mode1", "active": false, "components": [ { "type": "OpenWorldController" } ] } ] },
  { "id": "machines", "name": "Machines", "components": [ { "type": "PlayerController", "players": [
        { "m_playerName": "RoofCrane", "VehicleObject": { "path": "Roof" }, "essentialObjects": [ { "path": "/RoofHook" } ] },
        { "m_playerName": "ClawArmMachine", "VehicleObject": { "path": "Claw" },
          "essentialObjects": [ { "path": "/ClawRail" }, { "path": "/Shared" } ],
          "inEssentialObjects": [ { "path": "/RoofHook" }, { "path": "/Shared" } ] },
        { "m_playerName": "FixedCrane", "VehicleObject": { "path": "Fixed" } } ] } ],
    "children": [
      { "name": "Roof", "position": [100, 0, 0], "components": [ { "type": "PlayerUIController", "playerName": "RoofCrane", "controlNames": [ "RoofCraneUI" ] } ] },
      { "name": "Claw", "position": [200, 0, 0], "components": [ { "type": "PlayerUIController", "playerName": "ClawArmMachine", "controlNames": [ "ArmCraneUI", "ClawUI" ] } ] },
      { "name": "Fixed", "position": [300, 0, 0] } ] },
  { "name": "RoofHook", "active": false },
  { "name": "ClawRail", "active": false },
  { "name": "Shared", "active": false },
  { "id": "angles", "name": "Angles", "components": [ { "type": "CountingCameraAngles" } ] },
  { "name": "UI", "components": [ { "type": "DialogManager", "Screens": [
        { "_ScreenName": "Gameplay", "ScreenObject": { "path": "HUD" } },
        { "_ScreenName": "LevelComplete", "ScreenObject": { "path": "LevelComplete" } },
        { "_ScreenName": "GameComplete", "ScreenObject": { "path": "GameComplete" } },
        { "_ScreenName": "TimesUpRewardedVideo", "ScreenObject": { "path": "TimesUpRV" } } ] } ],
    "children": [
      { "name": "HUD", "components": [ { "type": "GamplayUIController", "blinkPanel": { "ref": "blink" }, "controlsUI": [ )" +
           panels + R"( ] } ],
        "children": [
          { "id": "timer", "name": "Timer", "components": [ { "type": "Timer", "LevelCompletelevelTime": [ { "ref": "lcTime" }, { "ref": "gcTime" } ] } ],
            "children": [ )" +
           Label("Label") + R"( ] },
          )" +
           StarRow("hudStars", true) + R"(,
          { "id": "blink", "name": "Blink", "active": false, "components": [ { "type": "ResetBlink" } ] },
          { "name": "Panels", "children": [ )" +
           panelObjects + R"( ] } ] },
      { "name": "LevelComplete", "active": false, "children": [
          )" +
           StarRow("lcStars", false) + R"(,
          { "id": "lcTime", "name": "Time", "children": [ )" +
           Label("Label") + R"( ] },
          { "name": "Cash", "components": [ { "type": "SetLevelCash" } ], "children": [ )" +
           Label("Label") + R"( ] },
          { "name": "Total", "components": [ { "type": "SetTotalCash" } ], "children": [ )" +
           Label("Label") + R"( ] } ] },
      { "name": "GameComplete", "active": false, "children": [
          { "id": "gcTime", "name": "Time", "children": [ )" +
           Label("Label") + R"( ] } ] },
      { "name": "TimesUpRV", "active": false } ] }
  )" + o.extraRoots +
           R"(
] })";
}

struct SpineTest : ::testing::Test {
    static constexpr float kDt = 1.0f / 60.0f;
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it

    void SetUp() override {
        RegisterSpineTestTypes();
        Ads::Use(&ads);
        Analytics::Use(&analytics);
        ServicesSystem::For(world());  // delivers the analytics dependency answer
    }
    void TearDown() override {
        Ads::Use(nullptr);
        Analytics::Use(nullptr);
    }

    World& world() { return *m_world; }
    // A fresh world and clock (for a table of scenes, or a second run of a level); stored settings stay.
    void NewWorld() {
        m_world.reset();
        Time::Reset();
        m_world = std::make_unique<World>();
        ServicesSystem::For(world());
    }

    void Load(const std::string& json) {
        LoadReport report;
        SceneLoader::LoadFromString(world(), json, "gameplay-test.json", report);
        ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
    }
    void LoadGameplay(const GameplayOptions& o) {
        ASSERT_NO_FATAL_FAILURE(Load(GameplayScene(o)));
        levels = world().FindByPath("Game/Mode0/Levels")->GetComponent<LevelsController>();
        stars = world().FindByPath("Game/Mode0/Levels")->GetComponent<StarController>();
        machines = world().FindByPath("Machines")->GetComponent<PlayerController>();
        timer = world().FindByPath("UI/HUD/Timer")->GetComponent<Timer>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world().RunFrame(kDt);
    }
    // Steps frames until the scene has run `seconds` of game time since it was loaded.
    void RunUntil(float seconds) {
        while (Time::timeSinceLevelLoad() + 1e-4f < seconds) world().RunFrame(kDt);
    }
    Object& Find(const std::string& path) {
        Object* o = world().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool Active(const std::string& path) { return Find(path).activeSelf(); }
    std::string LabelText(const std::string& path) {
        auto* t = Find(path).GetComponent<ui::Text>();
        return t ? t->text : "<no Text>";
    }
    // Lit slots of a star row ("UI/HUD/hudStars").
    int LitStars(const std::string& row) {
        int lit = 0;
        Object& r = Find(row);
        for (size_t i = 0; i < r.childCount(); ++i) lit += r.GetChild(i)->GetChild(0)->activeSelf() ? 1 : 0;
        return lit;
    }
    // The hand-over flash is over: its animation deactivates the blink panel.
    void EndBlink() {
        ASSERT_TRUE(Active("UI/HUD/Blink")) << "the blink panel is not showing";
        Find("UI/HUD/Blink").SetActive(false);
    }

    std::unique_ptr<World> m_world = std::make_unique<World>();
    RecordingAdService ads;
    RecordingAnalytics analytics;
    LevelsController* levels = nullptr;
    StarController* stars = nullptr;
    PlayerController* machines = nullptr;
    Timer* timer = nullptr;
};

}  // namespace slipway::game::test
