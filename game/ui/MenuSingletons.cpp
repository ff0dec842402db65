/*
 * Looks up the scene-wide singletons for the menu components at the moment of each call, keeping
 * no pointer between calls. Scenes and Dialogs hand the object back or log and return null, while
 * RequestScreen and MuteAllSounds finish the job themselves and return nothing.
 */
#include "game/ui/MenuSingletons.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/flow/SceneController.hpp"
#include "game/ui/DialogManager.hpp"

namespace slipway::game {

SceneController* MenuSingletons::Scenes(const Component& caller, std::string_view action) {
    if (SceneController* scenes = SceneController::instance.Get()) return scenes;
    Log::Error("{} on '{}': no SceneController in the scene; {} does nothing", caller.TypeName(),
               caller.GetObject().name(), action);
    return nullptr;
}

DialogManager* MenuSingletons::Dialogs(const Component& caller, std::string_view action) {
    if (DialogManager* dialogs = DialogManager::instance.Get()) return dialogs;
    Log::Error("{} on '{}': no DialogManager in the scene; {} does nothing", caller.TypeName(),
               caller.GetObject().name(), action);
    return nullptr;
}

// Does its own lookup instead of calling Dialogs, so that the error line can name the screen that
// was asked for.
void MenuSingletons::RequestScreen(const Component& caller, ScreenName screen) {
    if (DialogManager* dialogs = DialogManager::instance.Get()) {
        dialogs->ActivateScreen(screen, 0.0f);
        return;
    }
    Log::Error("{} on '{}': no DialogManager in the scene; the {} screen cannot be shown", caller.TypeName(),
               caller.GetObject().name(), ScreenNameText(screen));
}

void MenuSingletons::MuteAllSounds(bool mute) {
    // The sound manager belongs to the scene; without one there is no registered source to switch.
    SoundManager* sound = SoundManager::instance.Get();
    if (!sound) return;
    // Effects and music are switched by separate calls, so both need the same flag or one group
    // would keep its old state.
    sound->MuteSounds(mute);
    sound->MuteMusicSounds(mute);
}

}  // namespace slipway::game
