#include "game/levels/PlayerUIController.hpp"

#include "engine/core/Log.hpp"
#include "game/flow/GameplayHud.hpp"
#include "game/flow/ScreenRequests.hpp"
#include "game/levels/PlayerController.hpp"

namespace slipway::game {

void PlayerUIController::OnEnable() {
    StartRoutine(SetUpPanels());
}

void PlayerUIController::ResetUI() {
    StartRoutine(SetUpPanels());
}

Routine PlayerUIController::SetUpPanels() {
    while (!dialogManager) {
        dialogManager = ScreenRequests::instance;
        co_await NextFrame{};
    }
    if (!gamplayUIController) gamplayUIController = dialogManager->Hud();
    PlayerController* pc = gameObject().GetComponentInParent<PlayerController>();
    if (!pc) {
        Log::Error(
            "PlayerUIController on '{}': no PlayerController on this object or above it; panels stay as they "
            "are",
            gameObject().name());
        co_return;
    }
    if (pc->isPlayerEqualTo(playerName)) {
        DeactivateAllUI();
        ActivatePlayerUI();
    }
}

void PlayerUIController::DeactivateAllUI() {
    if (GameplayHud* hud = gamplayUIController.Get()) hud->LockControls(ControlName::none, true);
}

void PlayerUIController::ActivatePlayerUI() {
    ActivateRequiredUI(controlNames);
}

void PlayerUIController::ActivateRequiredUI(const std::vector<ControlName>& controls) {
    GameplayHud* hud = gamplayUIController.Get();
    if (!hud) return;
    for (ControlName name : controls) hud->LockControls(name, false);
}

void PlayerUIController::Reflect(ComponentBuilder<PlayerUIController>& b) {
    SLIPWAY_FIELD(b, playerName);
    SLIPWAY_FIELD(b, controlNames);
    SLIPWAY_METHOD(b, ResetUI);
    SLIPWAY_METHOD(b, DeactivateAllUI);
    SLIPWAY_METHOD(b, ActivatePlayerUI);
}

}  // namespace slipway::game
