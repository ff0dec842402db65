#pragma once
// MenuSingletons: how the menu and screen components reach the scene-wide singletons (scene
// controller, screen manager, sound manager). A missing one is logged with the caller and the action
// that is skipped, never dereferenced.
#include <string_view>

#include "game/flow/ScreenName.hpp"

namespace slipway {
class Component;
}

namespace slipway::game {

class SceneController;
class DialogManager;

class MenuSingletons {
public:
    MenuSingletons() = delete;

    // The live SceneController, or null after an error line naming `caller` and `action`.
    static SceneController* Scenes(const Component& caller, std::string_view action);
    // The scene's DialogManager, or null after an error line naming `caller` and `action`.
    static DialogManager* Dialogs(const Component& caller, std::string_view action);
    // Asks the scene's DialogManager for `screen` with no delay.
    static void RequestScreen(const Component& caller, ScreenName screen);
    // Mutes or unmutes every registered sound-effect and music source of the scene's sound manager;
    // a scene without one has nothing to mute.
    static void MuteAllSounds(bool mute);
};

}  // namespace slipway::game
