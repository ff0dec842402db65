#include "game/ui/SplashScreen.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneManager.hpp"

namespace slipway::game {

void SplashScreen::Reflect(ComponentBuilder<SplashScreen>& b) {
    SLIPWAY_METHOD(b, EnableLoading);
}

void SplashScreen::EnableLoading() {
    if (Object* indicator = GetObject().GetChild(0))
        indicator->SetActive(true);
    else
        Log::Error("SplashScreen on '{}': no loading indicator (first child) to show", GetObject().name());
    StartRoutine(SplashWait());
}

Routine SplashScreen::SplashWait() {
    co_await WaitSeconds{kSplashSeconds};
    // The splash opens the main menu itself, not through the scene controller: no music to fade yet.
    SceneManager& scenes = SceneManager::For(GetWorld());
    scenes.LoadScene(scenes.activeSceneIndex() + 1);
}

}  // namespace slipway::game
