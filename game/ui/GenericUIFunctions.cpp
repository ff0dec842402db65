#include "game/ui/GenericUIFunctions.hpp"

#include "engine/core/FixedLog.hpp"
#include "engine/core/Time.hpp"
#include "engine/services/AdService.hpp"
#include "game/flow/GameConstants.hpp"
#include "game/flow/SceneController.hpp"
#include "game/ui/MenuSingletons.hpp"

namespace slipway::game {

void GenericUIFunctions::Reflect(ComponentBuilder<GenericUIFunctions>& b) {
    SLIPWAY_METHOD(b, Pause);
    SLIPWAY_METHOD(b, Resume);
    SLIPWAY_METHOD(b, PauseButtonClick);
    SLIPWAY_METHOD(b, InfoButtonClick);
    SLIPWAY_METHOD(b, ResumeButtonClick);
    SLIPWAY_METHOD(b, SettingsButtonClick);
    SLIPWAY_METHOD(b, Home);
    SLIPWAY_METHOD(b, Restart);
    SLIPWAY_METHOD(b, GotoNextLevel);
    SLIPWAY_METHOD(b, RateUs);
    SLIPWAY_METHOD(b, MoreApps);
}

void GenericUIFunctions::Pause() {
    // Muted before time stops, so nothing is heard of a frame that no longer advances.
    MenuSingletons::MuteAllSounds(true);
    Time::SetTimeScale(0.0f);
}

void GenericUIFunctions::Resume() {
    FixedLog::Info("Resume");
    Time::SetTimeScale(1.0f);
    MenuSingletons::MuteAllSounds(false);
}

void GenericUIFunctions::PauseButtonClick() {
    Pause();
    // A zero delay still lands on the next frame although game time stands still.
    MenuSingletons::RequestScreen(*this, ScreenName::Pause);
    Ads::ShowInterstitial();
}

void GenericUIFunctions::InfoButtonClick() {
    Pause();
    MenuSingletons::RequestScreen(*this, ScreenName::Objective);
}

void GenericUIFunctions::ResumeButtonClick() {
    Resume();
    MenuSingletons::RequestScreen(*this, ScreenName::Gameplay);
}

void GenericUIFunctions::SettingsButtonClick() {
    MenuSingletons::RequestScreen(*this, ScreenName::Settings);
}

void GenericUIFunctions::Home() {
    // The time scale outlives the scene: a paused game must not open a frozen main menu.
    Time::SetTimeScale(1.0f);
    if (SceneController* scenes = MenuSingletons::Scenes(*this, "Home")) scenes->GotoMainMenu();
}

void GenericUIFunctions::Restart() {
    Time::SetTimeScale(1.0f);
    if (SceneController* scenes = MenuSingletons::Scenes(*this, "Restart")) scenes->ReloadScene();
}

void GenericUIFunctions::GotoNextLevel() {
    SceneController* scenes = MenuSingletons::Scenes(*this, "GotoNextLevel");
    if (!scenes) return;
    scenes->currentLevel += 1;
    // The briefing sits just before gameplay in the build order and leads into the next level.
    scenes->PreviousScene();
}

void GenericUIFunctions::RateUs() {
    GameConstants::RateUs();
}

void GenericUIFunctions::MoreApps() {
    GameConstants::MoreAppsLink();
}

}  // namespace slipway::game
