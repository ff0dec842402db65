#pragma once
// MainMenuController: the main menu's play, settings and exit buttons. Each time the menu comes up it
// asks for an interstitial, and at the scene's start it shows the MainMenu screen alone.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class MainMenuController : public Behaviour {
public:
    void OnEnable() override;
    void Start() override;

    // On to the level selection.
    void Play();
    void OpenSettingsDialog();
    void OpenExitDialog();

    static void Reflect(ComponentBuilder<MainMenuController>& b);
};

}  // namespace slipway::game
