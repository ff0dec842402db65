/*
 * Carries the player's current machine in a straight line to a destination and then ends the task.
 * Enabling starts one routine that waits until the PlayerConfig on the same object reports an
 * initialised player, takes the machine and camera from the GameController and hangs the ship
 * under the machine. It then starts a second routine that opens the door, moves the machine frame
 * by frame and calls EndTask. The two share the references stored on the component, so the second
 * must not run before the first has filled them.
 */
#include "game/machines/rails/PlayerMoveTask1.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/vehicles/VehicleCameraController.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/levels/PlayerController.hpp"

namespace slipway::game {

namespace {

// Moves `from` towards `to` by at most `step`, landing exactly on `to` at the end.
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float step) {
    const Vec3 delta = to - from;
    const float distance = glm::length(delta);
    // With 10 units left and a step of 0.5 the result lies 0.5 along the line; with 0.3 left it is
    // `to` itself. The zero test keeps the division below from a zero length even when the step is
    // negative.
    if (distance <= step || distance == 0.0f) return to;
    return from + delta / distance * step;
}

}  // namespace

void PlayerMoveTask1::Reflect(ComponentBuilder<PlayerMoveTask1>& b) {
    SLIPWAY_FIELD(b, Ship);
    SLIPWAY_FIELD(b, railsDestination);
    SLIPWAY_FIELD(b, doorOpenAnimator);
    SLIPWAY_FIELD(b, moveSpeed);
    SLIPWAY_FIELD(b, isRailMove);
}

void PlayerMoveTask1::OnEnable() {
    StartRoutine(Initialise());
}

Routine PlayerMoveTask1::Initialise() {
    const Ref<PlayerConfig> config = gameObject().GetComponent<PlayerConfig>();
    if (!config) {
        Log::Error(
            "PlayerMoveTask1 on '{}': expected a PlayerConfig on the same task object; the machine stays put",
            gameObject().name());
        co_return;
    }
    while (config && !config->hasPlayerInitialized) co_await NextFrame{};

    GameController* game = GameController::instance.Get();
    // The wait also ends when the config goes away, so it is tested again here before anything is
    // taken from the level.
    if (!config || !game) {
        Log::Error(
            "PlayerMoveTask1 on '{}': the task's PlayerConfig or the GameController went away; no journey",
            gameObject().name());
        co_return;
    }
    m_playerController = game->m_playerController;
    vehicleCameraController = dynamic_cast<VehicleCameraController*>(game->cameraController.Get());
    if (!vehicleCameraController)
        Log::Error(
            "PlayerMoveTask1 on '{}': the GameController's cameraController is not a "
            "VehicleCameraController; the "
            "camera will not close in",
            gameObject().name());

    PlayerController* players = m_playerController.Get();
    railsParent = players ? players->m_player() : nullptr;
    if (!railsParent) {
        Log::Error("PlayerMoveTask1 on '{}': the player has no current machine to move; no journey",
                   gameObject().name());
        co_return;
    }
    // Attached before the journey starts, so that moving the machine alone carries the ship along.
    if (Object* ship = Ship.Get())
        ship->SetParent(railsParent.Get(), true);
    else
        Log::Error("PlayerMoveTask1 on '{}': Ship is not set; the machine travels alone",
                   gameObject().name());

    // Started rather than awaited so that, without a door, the journey begins in this very frame.
    StartRoutine(Journey());
}

Routine PlayerMoveTask1::Journey() {
    if (Animator* door = doorOpenAnimator.Get()) {
        door->SetEnabled(true);
        co_await WaitSeconds{3.0f};
    }
    if (!isRailMove) {
        Object* machine = railsParent.Get();
        if (Object* left = machine ? machine->GetChild(0) : nullptr) left->SetParent(nullptr, true);
    }
    while (true) {
        // Both are fetched again each frame, as either object may go away between frames.
        Object* machine = railsParent.Get();
        Object* destination = railsDestination.Get();
        if (!machine || !destination) {
            Log::Error("PlayerMoveTask1 on '{}': {} is missing; the journey stops and the task does not end",
                       gameObject().name(), machine ? "railsDestination" : "the machine");
            co_return;
        }
        const Vec3 from = machine->transform().position();
        const Vec3 to = destination->transform().position();
        // The loop ends at distance zero, which relies on MoveTowards returning the destination
        // itself for the last step. The negated test also ends it when the distance is not a
        // number.
        if (!(glm::length(to - from) > 0.0f)) break;
        const float step = moveSpeed * Time::deltaTime();
        // The orbit shortens by the full step even when the machine has less than that left to go.
        // At a moveSpeed of 2, three seconds of travel take about 6 units off.
        if (VehicleCameraController* camera = vehicleCameraController.Get()) camera->orbit.distance -= step;
        machine->transform().SetPosition(MoveTowards(from, to, step));
        co_await NextFrame{};
    }
    if (PlayerConfig* config = gameObject().GetComponent<PlayerConfig>()) config->EndTask();
}

}  // namespace slipway::game
