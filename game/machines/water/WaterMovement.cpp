#include "game/machines/water/WaterMovement.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "game/flow/ScreenRequests.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"

namespace slipway::game {

void WaterMovement::Reflect(ComponentBuilder<WaterMovement>& b) {
    SLIPWAY_FIELD(b, scrollSpeedX);
    SLIPWAY_FIELD(b, scrollSpeedY);
}

void WaterMovement::Start() {
    rend = gameObject().GetComponent<render::MeshRenderer>();
}

void WaterMovement::Update() {
    render::MeshRenderer* r = rend.Get();
    if (!r) return;
    // The water's own copy of its material, so other users of the file keep still.
    Material* material = r->InstanceMaterial(0);
    if (!material) return;
    // The offset is computed from the level time instead of being added up, so it does not depend
    // on the frame rate: at a rate of 0.01 it reaches 1 after 100 seconds.
    const float t = Time::timeSinceLevelLoad();
    // The names cross over here: scrollSpeedY drives the first component of the offset and
    // scrollSpeedX the second.
    material->textureOffset = Vec2(t * scrollSpeedY, t * scrollSpeedX);
}

void WaterMovement::OnTriggerEnter(Component& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    ScreenRequests* dialogs = ScreenRequests::instance.Get();
    if (!dialogs) {
        Log::Error(
            "WaterMovement on '{}': '{}' fell into the water but there is no DialogManager to show the "
            "level-fail screen",
            gameObject().name(), other.gameObject().name());
        return;
    }
    // A level already won stays won; a lost one cannot be won any more (its tasks stop advancing).
    GameController* gc = GameController::instance.Get();
    LevelsController* levels = gc ? gc->m_levelController.Get() : nullptr;
    if (levels && !levels->FailLevel()) {
        Log::Info("WaterMovement: '{}' fell into the water after the level was complete",
                  other.gameObject().name());
        return;
    }
    Log::Info("WaterMovement: '{}' fell into the water", other.gameObject().name());
    dialogs->ActivateScreen(ScreenName::LevelFail, 1.0f);
}

}  // namespace slipway::game
