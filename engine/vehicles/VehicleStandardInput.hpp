#pragma once
// VehicleStandardInput: the ready-made driver of a WheeledVehicleController: it reads named input axes
// (content/input.json) into its target every frame while enabled. Steering follows the horizontal axis
// (−1 … 1), throttle the vertical axis (pulling back drives backwards), and the handbrake button sets
// the handbrake while held.
//
// It takes hold of an input only while that input is in use: an axis at rest (and the button up) is
// written as 0 once, on the frame it comes back to rest, and then left alone, so on-screen controls
// that write the same controller directly keep what they wrote.
//
// A finger on the screen means the player drives with on-screen controls: with `yieldToTouch` set, the
// first touch it sees disables the component for good, and the controls that act only while it is
// disabled (steering by wheel, buttons or tilt) take over. Keyboard, gamepad and mouse leave it on.
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"

namespace slipway {

class WheeledVehicleController;

class VehicleStandardInput : public Component {
public:
    // The vehicle that receives the inputs.
    Ref<WheeledVehicleController> target;
    std::string steerAxis = "Horizontal";
    std::string throttleAxis = "Vertical";
    std::string handbrakeButton = "Jump";
    bool yieldToTouch = true;

    static void Reflect(ComponentBuilder<VehicleStandardInput>& b);

    void Update() override;
    void OnDisable() override;

private:
    bool m_steering = false;
    bool m_throttling = false;
    bool m_braking = false;
};

}  // namespace slipway
