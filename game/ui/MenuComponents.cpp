#include "game/ui/MenuComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/ui/ControlsAppearance.hpp"
#include "game/ui/ExitScreenController.hpp"
#include "game/ui/GenericUIFunctions.hpp"
#include "game/ui/InformationDisplay.hpp"
#include "game/ui/LevelMenuController.hpp"
#include "game/ui/LoadingController.hpp"
#include "game/ui/MainMenuController.hpp"
#include "game/ui/RateUsScreenController.hpp"
#include "game/ui/ResetPanel.hpp"
#include "game/ui/RewardedVideoUIController.hpp"
#include "game/ui/SettingsScreenController.hpp"
#include "game/ui/SplashScreen.hpp"

namespace slipway::game {

void RegisterMenuComponents() {
    // The menus are built of the UI toolkit's widgets; registering twice is harmless.
    RegisterUiComponents();
    ComponentRegistry::Register<GenericUIFunctions>("GenericUIFunctions");
    ComponentRegistry::Register<ExitScreenController>("ExitScreenController");
    ComponentRegistry::Register<RateUsScreenController>("RateUsScreenController");
    ComponentRegistry::Register<SettingsScreenController>("SettingsScreenController");
    ComponentRegistry::Register<ControlsAppearance>("ControlsAppearance");
    ComponentRegistry::Register<ResetPanel>("ResetPanel");
    ComponentRegistry::Register<InformationDisplay>("InformationDisplay");
    ComponentRegistry::Register<LevelMenuController>("LevelMenuController");
    ComponentRegistry::Register<SplashScreen>("SplashScreen");
    ComponentRegistry::Register<MainMenuController>("MainMenuController");
    ComponentRegistry::Register<LoadingController>("LoadingController");
    ComponentRegistry::Register<RewardedVideoUIController>("RewardedVideoUIController");
}

}  // namespace slipway::game
