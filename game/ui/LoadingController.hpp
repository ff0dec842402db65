#pragma once
// LoadingController: a loading screen. Each time it is shown it waits `waitTime` seconds of game time,
// then loads the scene after the active one in the background and fills the bar with the progress.
//
// Content: on the loading screen's root object. Designer fields:
//   movingObject  the progress bar (an Image whose fill amount goes from 0 to 1)
//   waitTime      seconds the screen stays up before the load begins
#include <memory>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway {
class AsyncSceneLoad;
}
namespace slipway::ui {
class Image;
}

namespace slipway::game {

class LoadingController : public Behaviour {
public:
    Ref<ui::Image> movingObject;
    float waitTime = 0.0f;
    // The load under way; empty until the wait is over.
    std::shared_ptr<AsyncSceneLoad> async;

    void OnEnable() override;
    void Update() override;

    Routine StartLoading();

    static void Reflect(ComponentBuilder<LoadingController>& b);
};

}  // namespace slipway::game
