#pragma once
// SceneController: the one object that survives every scene load and carries the current level, the
// game mode and the steering mode through the run; the only component that changes scenes.
//
// Content: put one SceneController on a root object of every scene that can be the first one of a
// run (the first one created wins; later copies destroy their own object). Designer field:
//   modeNumber   0 = levels and tasks (default), 1 = the second mode's content
#include <memory>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/ContextRef.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway {
class AsyncSceneLoad;
}

namespace slipway::game {

class SceneController : public Behaviour {
public:
    // The live instance; empty until the first SceneController wakes.
    static inline ContextRef<SceneController> instance;

    int modeNumber = 0;
    int currentLevel = 1;
    // A SteeringMode value, kept as a plain integer for the run only.
    int CurrentSteeringMode = 0;

    void Awake() override;

    // Build index of the scene that is active now (-1 before any scene was loaded by index).
    int SceneNumber() const;
    void ReloadScene();
    void NextScene();
    void PreviousScene();
    void GotoMainMenu();
    void GotoTaskSelectionScene();
    // Starts an asynchronous load of the scene and ends when it has finished.
    Routine StartLoading(int _SceneNumber);

    static void Reflect(ComponentBuilder<SceneController>& b);

private:
    // Every scene change goes through here, so the music fades on each one.
    void LoadScene(int _SceneNumber);

    int MainMenuSceneNumber = 1;
    int taskSelectionSceneNumber = 3;
    std::shared_ptr<AsyncSceneLoad> async;
};

}  // namespace slipway::game
