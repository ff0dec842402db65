/*
 * Frees or freezes the current machine for a driving task. Enabling the task object starts a
 * routine that waits until the GameController exists and the task's PlayerConfig reports its
 * player as set up, then sets the vehicle's constraints. For a held vehicle it goes on to switch
 * the camera angle.
 */
#include "game/machines/parking/DrivingTask1Controller.hpp"

#include "engine/core/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/levels/PlayerController.hpp"

namespace slipway::game {

void DrivingTask1Controller::Reflect(ComponentBuilder<DrivingTask1Controller>& b) {
    SLIPWAY_FIELD(b, shouldMove);
}

void DrivingTask1Controller::OnEnable() {
    StartRoutine(SetUpVehicle());
}

Routine DrivingTask1Controller::SetUpVehicle() {
    // Held as a Ref because the config may go away while the routine waits; the loop below then
    // stops waiting for it, and the check after the loop ends the routine.
    const Ref<PlayerConfig> config = gameObject().GetComponent<PlayerConfig>();
    if (!config) {
        Log::Error(
            "DrivingTask1Controller on '{}': expected a PlayerConfig on the same task object; the vehicle "
            "is left as it is",
            gameObject().name());
        co_return;
    }
    while (!GameController::instance || (config && !config->hasPlayerInitialized)) co_await NextFrame{};
    GameController* game = GameController::instance.Get();
    if (!config || !game) co_return;

    // Read only after the wait, when the machine belonging to this task is in place.
    m_PlayerController = game->m_playerController;
    PlayerController* players = m_PlayerController.Get();
    Object* vehicle = players ? players->m_player() : nullptr;
    Rigidbody* body = vehicle ? vehicle->GetComponent<Rigidbody>() : nullptr;
    if (!body) {
        Log::Error(
            "DrivingTask1Controller on '{}': the current machine '{}' has no Rigidbody; it is neither freed "
            "nor held",
            gameObject().name(), vehicle ? vehicle->name() : std::string("(none)"));
    } else {
        // Both cases are written, so a vehicle frozen by an earlier task is released by one with
        // shouldMove set. A missing body does not end the routine: the camera step below still
        // runs.
        body->SetConstraints(shouldMove ? kFreezeNone : kFreezeAll);
    }
    if (shouldMove) co_return;

    // The camera-angle switcher belongs to the controls; it is reached through its bindable method.
    Component* angles = game->m_multipleCameraAngles.Get();
    // Looked up by name at run time, so renaming or unregistering ChangeCamera breaks this without
    // a build error. The argument kind is checked because the call below passes an int.
    const MethodInfo* change =
        angles && angles->Type() ? angles->Type()->FindMethod("ChangeCamera") : nullptr;
    if (!change || change->arg != EventArg::Kind::Int) {
        Log::Error(
            "DrivingTask1Controller on '{}': the GameController's m_multipleCameraAngles has no "
            "ChangeCamera(int); the camera angle stays",
            gameObject().name());
        co_return;
    }
    EventArg one;
    one.kind = EventArg::Kind::Int;
    one.intValue = 1;
    change->invoke(*angles, one);
}

}  // namespace slipway::game
