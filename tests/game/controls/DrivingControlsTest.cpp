// The HUD's driving controls: the first frame's gear and mode set-up, steering from the wheel, the
// buttons or the tilt as the steering mode says (and none while the standard input drives), the
// accelerator, gear toggle and brake, and the steering-mode chooser's highlights.
#include <cmath>

#include "DrivingTestSupport.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/SteeringWheel.hpp"
#include "engine/vehicles/VehicleStandardInput.hpp"
#include "engine/vehicles/WheeledVehicleController.hpp"
#include "game/controls/MyVehicleUIController.hpp"
#include "game/controls/SteeringMode.hpp"
#include "game/controls/SteeringOptions.hpp"
#include "game/flow/SceneController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

std::string ControlsScene(int mode) {
    return R"({ "objects": [
  { "name": "Scene", "components": [ { "type": "SceneController", "CurrentSteeringMode": )" +
           std::to_string(mode) + R"( } ] },
  { "name": "Truck", "components": [ { "type": "Rigidbody", "isKinematic": true }, { "type": "WheeledVehicleController" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Controls", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "VehicleStandardInput", "enabled": false, "target": { "path": "/Truck" } },
        { "type": "MyVehicleUIController", "SteeringWheelUI": { "path": "Modes/WheelGroup" },
          "SteeringButtonsUI": { "path": "Modes/ButtonsGroup" }, "ForwardGearUI": { "path": "Forward" },
          "ReverseGearUI": { "path": "Reverse" }, "RaceUI": { "path": "Race" }, "GearUI": { "path": "Gear" } } ],
      "children": [
        { "name": "Modes", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
          "children": [
            { "name": "WheelGroup", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
              "children": [ { "name": "Wheel", "components": [
                { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [600, 600] },
                { "type": "Image" }, { "type": "SteeringWheel", "wheelReleasedSpeed": 0 } ] } ] },
            { "name": "ButtonsGroup" },
            { "name": "TiltGroup" } ] },
        { "name": "Forward", "active": false },
        { "name": "Reverse" },
        { "name": "Race" },
        { "name": "Gear" } ] },
    { "name": "Chooser", "active": false, "components": [
        { "type": "SteeringOptions", "SteeringOptionsSelectedParent": { "path": "Highlights" },
          "GP_SteeringModeParent": { "path": "/Canvas/Controls/Modes" } } ],
      "children": [ { "name": "Highlights", "children": [ { "name": "H0" }, { "name": "H1" }, { "name": "H2" } ] } ] } ] }
] })";
}

struct DrivingControlsTest : DrivingTest {
    void Build(int mode) {
        LoadReport report;
        SceneLoader::LoadFromString(world, ControlsScene(mode), "controls-test.json", report);
        ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
        controls = Find("Canvas/Controls").GetComponent<MyVehicleUIController>();
        standardInput = Find("Canvas/Controls").GetComponent<VehicleStandardInput>();
        car = Find("Truck").GetComponent<WheeledVehicleController>();
        // The run's SceneController survives a scene change: it holds the mode.
        Scene().CurrentSteeringMode = mode;
        Frames(1);
    }
    SceneController& Scene() { return *SceneController::instance; }
    bool Shown(const std::string& path) { return Find(path).activeSelf(); }
    // Which of the three children of `parent` are shown, as "010".
    std::string Pattern(const std::string& parent) {
        std::string s;
        for (int i = 0; i < 3; ++i) s += Find(parent).GetChild(size_t(i))->activeSelf() ? '1' : '0';
        return s;
    }
    // Turns the on-screen wheel a quarter clockwise and holds it there.
    void TurnWheelQuarter() {
        auto centre = ui::EventSystem::ScreenCenterOf(Find("Canvas/Controls/Modes/WheelGroup/Wheel"));
        ASSERT_TRUE(centre);
        auto& events = ui::EventSystem::For(world);
        events.PointerDown(7, *centre + Vec2(60, 0));
        events.PointerMove(7, *centre + Vec2(0, -60));
    }
    float WheelValue() {
        return Find("Canvas/Controls/Modes/WheelGroup/Wheel")
            .GetComponent<ui::SteeringWheel>()
            ->GetClampedValue();
    }

    MyVehicleUIController* controls = nullptr;
    VehicleStandardInput* standardInput = nullptr;
    WheeledVehicleController* car = nullptr;
};

}  // namespace

TEST_F(DrivingControlsTest, FirstFrameEngagesForwardAndShowsOnlyTheCurrentModesControls) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        world.ClearScene();
        Build(mode);
        EXPECT_TRUE(controls->isForward);
        EXPECT_TRUE(Shown("Canvas/Controls/Forward"));
        EXPECT_FALSE(Shown("Canvas/Controls/Reverse"));
        EXPECT_EQ(Pattern("Canvas/Controls/Modes"), std::string("000").replace(size_t(mode), 1, "1"));
        // Found even when its group starts hidden, so a later switch to the wheel steers with it.
        EXPECT_NE(controls->steeringWheelScript.Get(), nullptr);
    }
}

TEST_F(DrivingControlsTest, EachModeSteersFromItsOwnSource) {
    Build(int(SteeringMode::Tilt));
    // Tilt: the raw reading, even beyond -1 … 1.
    Input::Current().OnAcceleration({2.5f, 0.3f, -0.2f});
    Frames(1);
    EXPECT_FLOAT_EQ(car->steerInput, 2.5f);
    Input::Current().OnAcceleration({-0.37f, 0.0f, -0.9f});
    Frames(1);
    EXPECT_FLOAT_EQ(car->steerInput, -0.37f);

    // Buttons: nothing per frame; the last button value stays.
    Scene().CurrentSteeringMode = int(SteeringMode::Buttons);
    controls->ButtonSteerInput(1);
    Frames(3);
    EXPECT_FLOAT_EQ(car->steerInput, 1.0f);
    controls->ButtonSteerInput(0);
    EXPECT_FLOAT_EQ(car->steerInput, 0.0f);
    controls->ButtonSteerInput(-1);
    Frames(1);

    // Wheel: takes over on the next frame, while its group is shown; hidden, it forces 0.
    Scene().CurrentSteeringMode = int(SteeringMode::Wheel);
    Find("Canvas/Controls/Modes/WheelGroup").SetActive(true);
    TurnWheelQuarter();
    Frames(1);
    ASSERT_GT(WheelValue(), 0.2f);
    EXPECT_FLOAT_EQ(car->steerInput, WheelValue());
    Find("Canvas/Controls/Modes/WheelGroup").SetActive(false);
    Frames(1);
    EXPECT_FLOAT_EQ(car->steerInput, 0.0f);
}

TEST_F(DrivingControlsTest, WhileTheStandardInputIsEnabledOnlyTheOperationsWrite) {
    Build(int(SteeringMode::Tilt));
    standardInput->SetEnabled(true);
    car->steerInput = 0.25f;
    Input::Current().OnAcceleration({0.9f, 0, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(car->steerInput, 0.25f) << "no tilt steering";
    controls->ButtonSteerInput(-1);
    controls->ThrottleInput(1);
    EXPECT_FLOAT_EQ(car->steerInput, -1.0f);
    EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
    controls->BrakeInput(true);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 1.0f);
}

TEST_F(DrivingControlsTest, AcceleratorGearAndBrake) {
    Build(int(SteeringMode::Buttons));
    car->brakeInput = 0.5f;
    car->handbrakeInput = 1.0f;
    controls->ThrottleInput(1);
    EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(car->brakeInput, 0.0f);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 0.0f) << "the accelerator lets the handbrake go";

    // Reverse: the indicators swap at once, the throttle only at the next accelerator call.
    controls->ToggleGear();
    EXPECT_FALSE(controls->isForward);
    EXPECT_FALSE(Shown("Canvas/Controls/Forward"));
    EXPECT_TRUE(Shown("Canvas/Controls/Reverse"));
    EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
    controls->ThrottleInput(1);
    EXPECT_FLOAT_EQ(car->throttleInput, -1.0f);
    controls->ThrottleInput(0);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);

    // The brake sets the handbrake on press and on release alike.
    controls->BrakeInput(true);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 1.0f);
    controls->BrakeInput(false);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 1.0f);

    // A hidden accelerator gives throttle 0 and leaves the handbrake on.
    Find("Canvas/Controls/Race").SetActive(false);
    controls->ThrottleInput(1);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 1.0f);
    Find("Canvas/Controls/Race").SetActive(true);
    controls->ThrottleInput(1);
    EXPECT_FLOAT_EQ(car->throttleInput, -1.0f);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 0.0f);

    // A hidden gear toggle always yields forward.
    Find("Canvas/Controls/Gear").SetActive(false);
    for (int i = 0; i < 2; ++i) {
        controls->ToggleGear();
        EXPECT_TRUE(controls->isForward);
        EXPECT_TRUE(Shown("Canvas/Controls/Forward"));
        EXPECT_FALSE(Shown("Canvas/Controls/Reverse"));
    }
}

TEST_F(DrivingControlsTest, ChooserHighlightsTheCurrentModeAndSwitchesTheControlGroupsWithIt) {
    Build(int(SteeringMode::Buttons));
    Find("Canvas/Chooser").SetActive(true);
    Frames(1);
    EXPECT_EQ(Pattern("Canvas/Chooser/Highlights"), "010") << "the mode in force when it opens";

    auto* chooser = Find("Canvas/Chooser").GetComponent<SteeringOptions>();
    chooser->SetSteeringMode(int(SteeringMode::Tilt));
    EXPECT_EQ(Scene().CurrentSteeringMode, int(SteeringMode::Tilt));
    EXPECT_EQ(Pattern("Canvas/Chooser/Highlights"), "001");
    EXPECT_EQ(Pattern("Canvas/Controls/Modes"), "001");
    Input::Current().OnAcceleration({0.6f, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(car->steerInput, 0.6f) << "the next frame steers by the new mode";

    // Reopened after the mode changed elsewhere, it shows that mode.
    Find("Canvas/Chooser").SetActive(false);
    Scene().CurrentSteeringMode = int(SteeringMode::Wheel);
    Find("Canvas/Chooser").SetActive(true);
    Frames(1);
    EXPECT_EQ(Pattern("Canvas/Chooser/Highlights"), "100");
}
