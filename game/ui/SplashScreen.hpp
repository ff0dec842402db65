#pragma once
// SplashScreen: the splash scene's wait. Once consent is settled it shows the loading indicator (its
// object's first child), waits 5 seconds of game time and opens the next scene, the main menu.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/services/AfterConsent.hpp"

namespace slipway::game {

class SplashScreen : public AfterConsent {
public:
    static constexpr float kSplashSeconds = 5.0f;

    void EnableLoading() override;

    static void Reflect(ComponentBuilder<SplashScreen>& b);

private:
    Routine SplashWait();
};

}  // namespace slipway::game
