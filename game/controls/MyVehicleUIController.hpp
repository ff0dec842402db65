#pragma once
// MyVehicleUIController: turns the HUD's driving controls into the inputs of the vehicle that the
// standard input component on the same object names: steering from the on-screen wheel, the left and
// right buttons or the device's tilt (the steering mode held by the SceneController), and the
// accelerator, brake and gear toggle bound to the operations below.
//
// Steering is written every frame only while the standard input component is disabled; the operations
// write their inputs whenever they are called.
//
// Content: next to a VehicleStandardInput whose target is the vehicle. Designer fields:
//   SteeringWheelUI    control group of the wheel mode; the wheel widget is found inside it
//   SteeringButtonsUI  control group of the buttons mode; its parent holds the groups of all three
//                      modes as children in mode order (wheel, buttons, tilt)
//   ForwardGearUI, ReverseGearUI  gear indicators
//   RaceUI             the accelerator; throttle passes only while it is shown
//   GearUI             the gear toggle
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"

namespace slipway {
class VehicleStandardInput;
class WheeledVehicleController;
namespace ui {
class SteeringWheel;
}
}  // namespace slipway

namespace slipway::game {

class SceneController;

class MyVehicleUIController : public Component {
public:
    Ref<VehicleStandardInput> vehicleStandardInput;
    Ref<SceneController> m_SceneController;
    Ref<ui::SteeringWheel> steeringWheelScript;
    Ref<Object> SteeringWheelUI;
    Ref<Object> SteeringButtonsUI;
    Ref<Object> ForwardGearUI;
    Ref<Object> ReverseGearUI;
    Ref<Object> RaceUI;
    Ref<Object> GearUI;
    bool isForward = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The accelerator: `val` is the throttle to apply (the scene binds press and release values).
    void ThrottleInput(int val);
    // Forward ↔ reverse.
    void ToggleGear();
    // The brake: sets the handbrake, pressed or released.
    void BrakeInput(bool isPressed);
    // The left/right buttons: `val` is the steering to apply.
    void ButtonSteerInput(int val);

    static void Reflect(ComponentBuilder<MyVehicleUIController>& b);

private:
    WheeledVehicleController* Vehicle() const;
    void ShowGear();
};

}  // namespace slipway::game
