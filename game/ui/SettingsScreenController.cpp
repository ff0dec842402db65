/*
 * Registers the close handler through reflection and turns a close into a request for the main
 * menu screen.
 */
#include "game/ui/SettingsScreenController.hpp"

#include "game/ui/MenuSingletons.hpp"

namespace slipway::game {

void SettingsScreenController::Reflect(ComponentBuilder<SettingsScreenController>& b) {
    SLIPWAY_METHOD(b, CloseSettingsDialog);
}

void SettingsScreenController::CloseSettingsDialog() {
    MenuSingletons::RequestScreen(*this, ScreenName::MainMenu);
}

}  // namespace slipway::game
