#include "game/ui/ResetPanel.hpp"

#include "engine/core/Object.hpp"

namespace slipway::game {

void ResetPanel::Reflect(ComponentBuilder<ResetPanel>&) {}

void ResetPanel::OnDisable() {
    // A scene being torn down disables everything; there is no panel left to hide.
    if (GetObject().IsDestroyQueued()) return;
    GetObject().SetActive(false);
}

}  // namespace slipway::game
