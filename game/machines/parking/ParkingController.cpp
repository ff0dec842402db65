/*
 * Reacts when the player enters a parking patch. Depending on its two switches the patch hides
 * itself, counts as reached, or both. A patch within a sequence reports to the
 * MultipleParkingController above it, which decides when the task is complete; a patch on its own
 * completes the task directly.
 */
#include "game/machines/parking/ParkingController.hpp"

#include "engine/core/Log.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/machines/parking/MultipleParkingController.hpp"

namespace slipway::game {

void ParkingController::Reflect(ComponentBuilder<ParkingController>& b) {
    SLIPWAY_FIELD(b, shouldHidePointer);
    SLIPWAY_FIELD(b, shouldCompleteTask);
}

void ParkingController::Awake() {
    // Left empty for a patch outside any sequence, which is a valid setup and not logged.
    m_MultipleParkingController = gameObject().GetComponentInParent<MultipleParkingController>();
}

void ParkingController::OnTriggerEnter(Component& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Hiding comes first, so a patch can both hide itself and count.
    if (shouldHidePointer) gameObject().SetActive(false);
    if (!shouldCompleteTask) return;
    if (MultipleParkingController* sequence = m_MultipleParkingController.Get()) {
        // Showing the next patch also hides this one, but after the last patch nothing is hidden,
        // so that one stays visible unless shouldHidePointer is set.
        sequence->RemoveParking();
        return;
    }
    GameController* game = GameController::instance.Get();
    LevelsController* levels = game ? game->m_levelController.Get() : nullptr;
    if (!levels) {
        Log::Error(
            "ParkingController on '{}': no GameController with a LevelsController; the patch was reached but "
            "the "
            "task cannot complete",
            gameObject().name());
        return;
    }
    // Passes 0 where a finished sequence passes 2.
    levels->TaskComplete(0);
}

}  // namespace slipway::game
