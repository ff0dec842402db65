#pragma once
// ScreenRequests: the scene's screen manager as the game's systems see it. The level rules, the
// countdown and the machines open screens (level complete, times up, level fail, loading) and reach the
// gameplay HUD through it, so they never include the UI: game/ui's DialogManager, above them,
// implements it.
#include "engine/routines/Behaviour.hpp"
#include "game/flow/ScreenName.hpp"

namespace slipway::game {

class GameplayHud;

class ScreenRequests : public Behaviour {
public:
    // The first manager to wake; empty once it is destroyed, so the next scene's manager takes the slot
    // when it wakes. Set together with DialogManager::instance.
    static inline Ref<ScreenRequests> instance;

    // Waits showInTime seconds of game time (at least one frame), then shows exactly the named screen;
    // returns at once.
    virtual void ActivateScreen(ScreenName _screenName, float showInTime) = 0;
    // The gameplay HUD below the manager (inactive ones too); empty in scenes without one.
    virtual Ref<GameplayHud> Hud() const = 0;
};

}  // namespace slipway::game
