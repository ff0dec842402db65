#include "game/ui/LoadingController.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/ui/Image.hpp"
#include "game/flow/SceneController.hpp"

namespace slipway::game {

void LoadingController::Reflect(ComponentBuilder<LoadingController>& b) {
    SLIPWAY_FIELD(b, movingObject);
    SLIPWAY_FIELD(b, waitTime);
}

void LoadingController::OnEnable() {
    if (waitTime < 0.0f) {
        Log::Error("LoadingController on '{}': waitTime {} is negative; loading without a wait",
                   GetObject().name(), waitTime);
        waitTime = 0.0f;
    }
    StartRoutine(StartLoading());
}

Routine LoadingController::StartLoading() {
    co_await WaitSeconds{waitTime};
    const SceneController* scenes = SceneController::instance.Get();
    // The scene controller only names the active scene; the scene manager knows it just as well.
    const int active = scenes ? scenes->SceneNumber() : SceneManager::For(GetWorld()).activeSceneIndex();
    async = SceneManager::For(GetWorld()).LoadSceneAsync(active + 1);
    // Named: the condition owns a shared_ptr (see WaitUntil).
    auto loaded = [op = async] { return op->isDone(); };
    co_await WaitUntil{loaded};
}

void LoadingController::Update() {
    if (!async) return;
    if (ui::Image* bar = movingObject.Get()) bar->SetFillAmount(async->progress());
}

}  // namespace slipway::game
