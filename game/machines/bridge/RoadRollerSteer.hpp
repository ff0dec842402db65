#pragma once
// RoadRollerSteer: turns the road roller's steered part (the fork over the front drum) with the drum:
// every frame its angle about the vertical axis is the steer angle of the vehicle's wheel at index 2,
// while its own tilt about the other two axes stays as it is.
//
// Content: on the steered part, below the roller's WheeledVehicleController (which is found on this
// object or its nearest ancestor on the first frame). The controller needs at least three wheels, the
// third being the front drum.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway {
class WheeledVehicleController;
}

namespace slipway::game {

class RoadRollerSteer : public Behaviour {
public:
    static constexpr int kSteeredWheel = 2;

    Ref<WheeledVehicleController> controller;

    void Start() override;
    void Update() override;

    static void Reflect(ComponentBuilder<RoadRollerSteer>& b);

private:
    bool m_warned = false;
};

}  // namespace slipway::game
