/*
 * Carries steering, throttle, gear and handbrake from the HUD to the vehicle named by the
 * neighbouring standard input. Awake finds that input, Start sets up the indicators and steering
 * groups, and from then on Update polls wheel or tilt while the button operations write straight
 * to the vehicle. The vehicle is looked up on each use, so a changed target takes effect at once.
 * The gear is only a flag here, read when throttle is next applied.
 */
#include "game/controls/MyVehicleUIController.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/SteeringWheel.hpp"
#include "engine/vehicles/VehicleStandardInput.hpp"
#include "engine/vehicles/WheeledVehicleController.hpp"
#include "game/controls/SteeringMode.hpp"
#include "game/flow/SceneController.hpp"

namespace slipway::game {

void MyVehicleUIController::Awake() {
    vehicleStandardInput = gameObject().GetComponent<VehicleStandardInput>();
    if (!vehicleStandardInput)
        Log::Error(
            "MyVehicleUIController on '{}': no VehicleStandardInput on the object; the controls drive "
            "nothing",
            gameObject().name());
}

void MyVehicleUIController::Start() {
    m_SceneController = SceneController::instance;
    if (Object* o = ForwardGearUI.Get()) o->SetActive(true);
    if (Object* o = ReverseGearUI.Get()) o->SetActive(false);
    isForward = true;
    // Inactive groups included: the wheel is there to take over whenever its mode is chosen later.
    if (Object* group = SteeringWheelUI.Get())
        steeringWheelScript = group->GetComponentInChildren<ui::SteeringWheel>(true);
    // Without a scene controller the first group is shown.
    const int mode = m_SceneController ? m_SceneController->CurrentSteeringMode : 0;
    Object* buttons = SteeringButtonsUI.Get();
    // The mode doubles as the child index, so the order of the groups in the scene matters; a mode
    // beyond the last child hides them all.
    if (Object* groups = buttons ? buttons->parent() : nullptr)
        for (size_t i = 0; i < groups->childCount(); ++i) groups->GetChild(i)->SetActive(int(i) == mode);
}

WheeledVehicleController* MyVehicleUIController::Vehicle() const {
    VehicleStandardInput* input = vehicleStandardInput.Get();
    return input ? input->target.Get() : nullptr;
}

void MyVehicleUIController::Update() {
    WheeledVehicleController* vehicle = Vehicle();
    // While enabled, the standard input component is left to steer, and this one keeps its hands
    // off.
    if (!vehicle || vehicleStandardInput->Enabled()) return;
    SceneController* scene = m_SceneController.Get();
    if (!scene) return;
    switch (SteeringMode(scene->CurrentSteeringMode)) {
        case SteeringMode::Tilt:
            // As the device reports it: no scaling, dead zone, clamping or smoothing.
            vehicle->steerInput = Input::Acceleration().x;
            break;
        case SteeringMode::Wheel: {
            const Object* group = SteeringWheelUI.Get();
            const ui::SteeringWheel* wheel = steeringWheelScript.Get();
            // A hidden or missing wheel steers straight ahead, so no old wheel angle lingers on
            // the vehicle.
            vehicle->steerInput =
                group && group->activeInHierarchy() && wheel ? wheel->GetClampedValue() : 0.0f;
            break;
        }
        case SteeringMode::Buttons:
            // The last ButtonSteerInput stands.
            break;
    }
}

void MyVehicleUIController::ThrottleInput(int val) {
    WheeledVehicleController* vehicle = Vehicle();
    if (!vehicle) return;
    const Object* race = RaceUI.Get();
    if (race && race->activeInHierarchy()) {
        // The gear sets the sign: a value of 1 gives 1 in forward and -1 in reverse. Both brakes
        // are let go on every call made while the accelerator is shown, even with a value of 0.
        vehicle->throttleInput = isForward ? float(val) : -float(val);
        vehicle->brakeInput = 0.0f;
        vehicle->handbrakeInput = 0.0f;
    } else {
        // A hidden accelerator cuts the throttle but leaves the brakes as they are.
        vehicle->throttleInput = 0.0f;
    }
}

void MyVehicleUIController::ToggleGear() {
    const Object* gear = GearUI.Get();
    // With the toggle hidden or absent, a call always ends in forward. Throttle already applied
    // keeps its sign until the next ThrottleInput.
    isForward = gear && gear->activeInHierarchy() ? !isForward : true;
    ShowGear();
}

void MyVehicleUIController::ShowGear() {
    if (Object* o = ForwardGearUI.Get()) o->SetActive(isForward);
    if (Object* o = ReverseGearUI.Get()) o->SetActive(!isForward);
}

void MyVehicleUIController::BrakeInput(bool /*isPressed*/) {
    // Pressed or released, the handbrake goes on; the accelerator lets it go.
    if (WheeledVehicleController* vehicle = Vehicle()) vehicle->handbrakeInput = 1.0f;
}

void MyVehicleUIController::ButtonSteerInput(int val) {
    // The value holds until another call replaces it, since Update writes no steering in the
    // buttons mode.
    if (WheeledVehicleController* vehicle = Vehicle()) vehicle->steerInput = float(val);
}

// The references left out here are the ones Awake and Start fill in themselves.
void MyVehicleUIController::Reflect(ComponentBuilder<MyVehicleUIController>& b) {
    SLIPWAY_FIELD(b, SteeringWheelUI);
    SLIPWAY_FIELD(b, SteeringButtonsUI);
    SLIPWAY_FIELD(b, ForwardGearUI);
    SLIPWAY_FIELD(b, ReverseGearUI);
    SLIPWAY_FIELD(b, RaceUI);
    SLIPWAY_FIELD(b, GearUI);
    SLIPWAY_METHOD(b, ThrottleInput);
    SLIPWAY_METHOD(b, ToggleGear);
    SLIPWAY_METHOD(b, BrakeInput);
    SLIPWAY_METHOD(b, ButtonSteerInput);
}

}  // namespace slipway::game
