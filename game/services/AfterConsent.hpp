#pragma once
// AfterConsent: what goes on once the player has settled consent (the splash scene's wait for the main
// menu). game/ui's SplashScreen, above the services, implements it; UserConsent finds it in the scene.
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class AfterConsent : public Behaviour {
public:
    // Shows the loading indicator and opens the next scene after the wait.
    virtual void EnableLoading() = 0;
};

}  // namespace slipway::game
