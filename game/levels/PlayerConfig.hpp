#pragma once
// PlayerConfig: sets the scene up for its task whenever the task object is shown (picks, places and
// shows the machine, switches the task's scenery) and reports the task's end to level sequencing.
//
// Content: on each task object. Children by position: 0 the machine's starting point, 1 the group
// shown when the task ends, 2 the group shown during the task. Designer fields:
//   playerVehicleConfig.m_vehicleName  the task's machine
//   hasPlayerStartingPoint             move the machine to child 0 at set-up
//   activeVehicles                     further machines shown during the task, each placed at its
//                                      vehicleTransform when set
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/levels/TaskVehicleConfig.hpp"

namespace slipway::game {

class GameController;
class PlayerController;

class PlayerConfig : public Behaviour {
public:
    TaskVehicleConfig playerVehicleConfig;
    bool hasPlayerStartingPoint = false;
    std::vector<TaskVehicleConfig> activeVehicles;
    // True once set-up has finished; task components wait for it.
    bool hasPlayerInitialized = false;

    void OnEnable() override;

    // The task's goal is reached: end-state scenery, then the level advances one second later.
    void EndTask();

    static void Reflect(ComponentBuilder<PlayerConfig>& b);

private:
    Routine SetUpTask();
    void LockObjects(bool isTaskEnd);

    Ref<GameController> m_gameController;
    Ref<PlayerController> m_playerController;
    Ref<Object> prevPlayer;
    Ref<Object> ObjectsActiveAtTaskEnd;
    Ref<Object> ObjectsDisableAtTaskEnd;
};

}  // namespace slipway::game
