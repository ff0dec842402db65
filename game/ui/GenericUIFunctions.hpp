#pragma once
// GenericUIFunctions: the actions the screens' buttons share: pause, resume, objective, restart, home,
// next level, rate the game and more games. Put it on any screen whose buttons call them.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class GenericUIFunctions : public Behaviour {
public:
    // Mutes every registered sound and music source (when the scene has a sound manager), then stops
    // game time.
    void Pause();
    // Restarts game time, then unmutes.
    void Resume();
    void PauseButtonClick();
    void InfoButtonClick();
    void ResumeButtonClick();
    // The settings screen over the pause dialog: the game stays paused, and closing it comes back here.
    void SettingsButtonClick();
    void Home();
    void Restart();
    // One level on, through the briefing scene (the scene before gameplay).
    void GotoNextLevel();
    void RateUs();
    void MoreApps();

    static void Reflect(ComponentBuilder<GenericUIFunctions>& b);
};

}  // namespace slipway::game
