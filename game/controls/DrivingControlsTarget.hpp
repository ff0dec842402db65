#pragma once
// DrivingControlsTarget: the HUD has one set of driving controls for every wheeled machine. Sitting on
// the controls' object (next to their VehicleStandardInput and MyVehicleUIController), it points the
// standard input at the wheeled vehicle the player controls now, so the truck and the road roller are
// both driven by the same wheel, buttons, pedals and keys.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class DrivingControlsTarget : public Behaviour {
public:
    void OnEnable() override;
    void Update() override;

    static void Reflect(ComponentBuilder<DrivingControlsTarget>& b);

private:
    void Retarget();
};

}  // namespace slipway::game
