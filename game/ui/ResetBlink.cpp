#include "game/ui/ResetBlink.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"

namespace slipway::game {

void ResetBlink::Reflect(ComponentBuilder<ResetBlink>& b) {
    SLIPWAY_METHOD(b, EnableBlinkPanel);
}

void ResetBlink::EnableBlinkPanel() {
    GetObject().SetActive(true);
}

void ResetBlink::OnDisable() {
    // Tearing the scene down disables the panel too; advancing then could complete a level the player
    // has just left (and store its unlock and cash), so only a panel that lives on hands over.
    if (GetObject().IsDestroyQueued()) return;
    GameController* game = GameController::instance.Get();
    LevelsController* levels = game ? game->m_levelController.Get() : nullptr;
    if (levels)
        levels->ChangeTask();
    else
        Log::Error(
            "ResetBlink on '{}': no GameController with a LevelsController in the scene; the next task "
            "cannot start",
            GetObject().name());
    GetObject().SetActive(false);
}

}  // namespace slipway::game
