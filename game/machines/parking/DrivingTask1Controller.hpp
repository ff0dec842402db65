#pragma once
// DrivingTask1Controller: on a driving task's object. Once the task's machine is set up it either frees
// the vehicle to drive or holds it fixed and shows the vehicle's second camera angle.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class PlayerController;

class DrivingTask1Controller : public Behaviour {
public:
    // True: the vehicle may drive. False: it cannot move or turn, and camera angle 1 is shown.
    bool shouldMove = true;
    // Taken from the GameController when the task initialises.
    Ref<PlayerController> m_PlayerController;

    void OnEnable() override;

    static void Reflect(ComponentBuilder<DrivingTask1Controller>& b);

private:
    Routine SetUpVehicle();
};

}  // namespace slipway::game
