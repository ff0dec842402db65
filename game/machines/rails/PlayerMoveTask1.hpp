#pragma once
// PlayerMoveTask1: the rail movement task. Once the task's machine is in place it opens the optional
// door, then carries the machine and the ship in a straight line at constant speed to the destination
// while the camera closes in, and ends the task on arrival.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway {
class Animator;
class VehicleCameraController;
}  // namespace slipway

namespace slipway::game {

class PlayerController;

class PlayerMoveTask1 : public Behaviour {
public:
    // Travels with the machine: it is made a child of the machine, keeping its place in the world.
    Ref<Object> Ship;
    Ref<Object> railsDestination;
    // Enabled before the journey, which then waits 3 seconds for the door; may be empty.
    Ref<Animator> doorOpenAnimator;
    // Units per second, for the machine and for the shortening of the camera's orbit distance.
    float moveSpeed = 0.0f;
    // True: the whole machine travels. False: its first child stays where it stands.
    bool isRailMove = false;

    // Taken when the task initialises.
    Ref<Object> railsParent;
    Ref<PlayerController> m_playerController;
    Ref<VehicleCameraController> vehicleCameraController;

    void OnEnable() override;

    static void Reflect(ComponentBuilder<PlayerMoveTask1>& b);

private:
    Routine Initialise();
    Routine Journey();
};

}  // namespace slipway::game
