/*
 * Turns the main menu's buttons into requests to the scene controller and the screen manager, both
 * reached through MenuSingletons, so a button whose target is absent logs an error and does
 * nothing more.
 */
#include "game/ui/MainMenuController.hpp"

#include "engine/services/AdService.hpp"
#include "game/flow/SceneController.hpp"
#include "game/ui/MenuSingletons.hpp"

namespace slipway::game {

void MainMenuController::Reflect(ComponentBuilder<MainMenuController>& b) {
    SLIPWAY_METHOD(b, Play);
    SLIPWAY_METHOD(b, OpenSettingsDialog);
    SLIPWAY_METHOD(b, OpenExitDialog);
}

void MainMenuController::OnEnable() {
    Ads::ShowInterstitial();
}

void MainMenuController::Start() {
    MenuSingletons::RequestScreen(*this, ScreenName::MainMenu);
}

void MainMenuController::Play() {
    if (SceneController* scenes = MenuSingletons::Scenes(*this, "Play")) scenes->NextScene();
}

void MainMenuController::OpenSettingsDialog() {
    MenuSingletons::RequestScreen(*this, ScreenName::Settings);
}

void MainMenuController::OpenExitDialog() {
    // The screen is requested before the ad, so the request does not depend on an ad being
    // available.
    MenuSingletons::RequestScreen(*this, ScreenName::Exit);
    Ads::ShowInterstitial();
}

}  // namespace slipway::game
