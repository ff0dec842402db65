/*
 * Copies input axes and a button into the target vehicle once per Update, with three flags
 * remembering which inputs were in use the frame before. A flag lets one last write through after
 * release, which carries the 0. Disabling clears the flags, so no such write is pending when the
 * component comes back on.
 */
#include "engine/vehicles/VehicleStandardInput.hpp"

#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/vehicles/WheeledVehicleController.hpp"

namespace slipway {

void VehicleStandardInput::Reflect(ComponentBuilder<VehicleStandardInput>& b) {
    SLIPWAY_FIELD(b, target);
    SLIPWAY_FIELD(b, steerAxis);
    SLIPWAY_FIELD(b, throttleAxis);
    SLIPWAY_FIELD(b, handbrakeButton);
    SLIPWAY_FIELD(b, yieldToTouch);
}

void VehicleStandardInput::Update() {
    if (yieldToTouch)
        for (const Pointer& p : Input::Pointers())
            if (!p.isMouse) {
                SetEnabled(false);
                return;
            }
    WheeledVehicleController* vehicle = target.Get();
    if (!vehicle) return;
    const float steer = steerAxis.empty() ? 0.0f : Input::GetAxis(steerAxis);
    const float throttle = throttleAxis.empty() ? 0.0f : Input::GetAxis(throttleAxis);
    const bool handbrake = !handbrakeButton.empty() && Input::GetButton(handbrakeButton);

    // The flag still holds the previous frame's state here, so it is updated after this test:
    // steering of 0.4, 0, 0 writes 0.4, then 0, then nothing.
    if (steer != 0.0f || m_steering) vehicle->steerInput = steer;
    m_steering = steer != 0.0f;
    if (throttle != 0.0f || m_throttling) {
        vehicle->throttleInput = throttle;
        // Driving off lets the handbrake go, as the accelerator does.
        if (throttle != 0.0f && !handbrake) {
            vehicle->handbrakeInput = 0.0f;
            vehicle->brakeInput = 0.0f;
        }
    }
    m_throttling = throttle != 0.0f;
    if (handbrake || m_braking) vehicle->handbrakeInput = handbrake ? 1.0f : 0.0f;
    m_braking = handbrake;
}

void VehicleStandardInput::OnDisable() {
    m_steering = m_throttling = m_braking = false;
}

}  // namespace slipway
