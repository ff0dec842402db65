#include "game/flow/SceneController.hpp"

#include "engine/core/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/flow/SceneMusic.hpp"

namespace slipway::game {

void SceneController::Awake() {
    if (!instance) {
        instance = this;
    } else if (instance.Get() != this) {
        // The first controller of the run keeps the level, mode and steering mode.
        GetWorld().Destroy(gameObject());
        return;
    }
    GetWorld().DontDestroyOnLoad(gameObject());
}

int SceneController::SceneNumber() const {
    const SceneManager* sm = SceneManager::Find(GetWorld());
    return sm ? sm->activeSceneIndex() : -1;
}

void SceneController::ReloadScene() {
    LoadScene(SceneNumber());
}
void SceneController::NextScene() {
    LoadScene(SceneNumber() + 1);
}
void SceneController::PreviousScene() {
    LoadScene(SceneNumber() - 1);
}
void SceneController::GotoMainMenu() {
    LoadScene(MainMenuSceneNumber);
}
void SceneController::GotoTaskSelectionScene() {
    LoadScene(taskSelectionSceneNumber);
}

void SceneController::LoadScene(int _SceneNumber) {
    SceneManager::For(GetWorld()).LoadScene(_SceneNumber);
    // No sound manager in the scene: the scene still changes, only the fade is skipped.
    if (SceneMusic* sound = SceneMusic::instance.Get()) sound->FadeOutMusic();
}

Routine SceneController::StartLoading(int _SceneNumber) {
    async = SceneManager::For(GetWorld()).LoadSceneAsync(_SceneNumber);
    // Named: the condition owns a shared_ptr (see WaitUntil).
    auto loaded = [op = async] { return op->isDone(); };
    co_await WaitUntil{loaded};
}

void SceneController::Reflect(ComponentBuilder<SceneController>& b) {
    SLIPWAY_FIELD(b, modeNumber);
    SLIPWAY_FIELD(b, currentLevel);
    SLIPWAY_FIELD(b, CurrentSteeringMode);
    SLIPWAY_METHOD(b, ReloadScene);
    SLIPWAY_METHOD(b, NextScene);
    SLIPWAY_METHOD(b, PreviousScene);
    SLIPWAY_METHOD(b, GotoMainMenu);
    SLIPWAY_METHOD(b, GotoTaskSelectionScene);
}

}  // namespace slipway::game
