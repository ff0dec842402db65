/*
 * Dismissing asks for the main menu screen through MenuSingletons, while quitting is a request to
 * the world. Update polls the back key and calls ExitGame itself, so the key and the exposed
 * method share one path.
 */
#include "game/ui/ExitScreenController.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "game/ui/MenuSingletons.hpp"

namespace slipway::game {

void ExitScreenController::Reflect(ComponentBuilder<ExitScreenController>& b) {
    SLIPWAY_METHOD(b, DismissExitScreen);
    SLIPWAY_METHOD(b, ExitGame);
}

void ExitScreenController::DismissExitScreen() {
    MenuSingletons::RequestScreen(*this, ScreenName::MainMenu);
}

void ExitScreenController::ExitGame() {
    Log::Info("ExitGame: quitting");
    GetWorld().RequestQuit(0);
}

void ExitScreenController::Update() {
    if (Input::BackPressed()) ExitGame();
}

}  // namespace slipway::game
