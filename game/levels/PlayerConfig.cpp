#include "game/levels/PlayerConfig.hpp"

#include "engine/core/FixedLog.hpp"
#include "engine/core/Log.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerController.hpp"

namespace slipway::game {

void PlayerConfig::OnEnable() {
    StartRoutine(SetUpTask());
}

Routine PlayerConfig::SetUpTask() {
    Object& task = gameObject();
    FixedLog::Info("this:{}", task.name());
    // Assign, then wait: even when the controller is already there, the first set-up waits a frame so
    // the machines and HUD of the freshly loaded scene have woken.
    while (!m_gameController) {
        m_gameController = GameController::instance;
        co_await NextFrame{};
    }
    m_playerController = m_gameController->m_playerController;
    PlayerController* pc = m_playerController.Get();
    if (!pc) {
        Log::Error("PlayerConfig on '{}': GameController has no m_playerController; the task is not set up",
                   task.name());
        co_return;
    }
    prevPlayer = pc->m_player();
    const PlayerName name = playerVehicleConfig.m_vehicleName;
    pc->SetPlayer(name);

    if (task.childCount() < 3)
        Log::Error(
            "PlayerConfig on '{}': a task object needs children 0 (starting point), 1 (shown at the end) "
            "and 2 (shown during the task); it has {}",
            task.name(), task.childCount());
    Object* start = task.GetChild(0);
    playerVehicleConfig.vehicleTransform = start;
    ObjectsActiveAtTaskEnd = task.GetChild(1);
    ObjectsDisableAtTaskEnd = task.GetChild(2);
    LockObjects(false);

    if (hasPlayerStartingPoint) {
        FixedLog::Info("playerTransform:{}", task.name());
        pc->SetPlayerStartingPoint(start);
    }
    pc->SetVehicle(name);

    for (const TaskVehicleConfig& other : activeVehicles) {
        pc->SetActiveVehicle(other.m_vehicleName);
        Object* at = other.vehicleTransform.Get();
        if (!at) continue;
        Object* vehicle = pc->getVehicle(other.m_vehicleName);
        FixedLog::Info("otherVehicleTransform:{}",
                       vehicle ? vehicle->name() : PlayerNameText(other.m_vehicleName));
        if (vehicle)
            vehicle->transform().SetPositionAndRotation(at->transform().position(),
                                                        at->transform().rotation());
    }

    Object* player = pc->m_player();
    if (!player) {
        Log::Error(
            "PlayerConfig on '{}': no machine named {} in PlayerController.players; the task has no machine",
            task.name(), PlayerNameText(name));
        co_return;
    }
    if (player != prevPlayer.Get()) {
        FixedLog::Info("ResetUI");
        GameController* gc = GameController::instance.Get();
        if (Component* angles = gc ? gc->m_multipleCameraAngles.Get() : nullptr)
            angles->HandleMessage("ResetCamera");
    }
    hasPlayerInitialized = true;
}

void PlayerConfig::LockObjects(bool isTaskEnd) {
    if (Object* o = ObjectsActiveAtTaskEnd.Get()) o->SetActive(isTaskEnd);
    if (Object* o = ObjectsDisableAtTaskEnd.Get()) o->SetActive(!isTaskEnd);
}

void PlayerConfig::EndTask() {
    // The scenery switches first, so it changes even when no LevelsController is found to take the
    // report.
    LockObjects(true);
    GameController* gc = GameController::instance.Get();
    LevelsController* levels = gc ? gc->m_levelController.Get() : nullptr;
    if (!levels) {
        Log::Error(
            "PlayerConfig on '{}': no GameController with a LevelsController; the task end is not reported",
            gameObject().name());
        return;
    }
    levels->TaskComplete(1);
}

void PlayerConfig::Reflect(ComponentBuilder<PlayerConfig>& b) {
    SLIPWAY_FIELD(b, playerVehicleConfig);
    SLIPWAY_FIELD(b, hasPlayerStartingPoint);
    SLIPWAY_FIELD(b, activeVehicles);
    SLIPWAY_METHOD(b, EndTask);
}

}  // namespace slipway::game
