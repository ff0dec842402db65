#include "game/machines/lifter/LifterTaskConfig.hpp"

#include "engine/core/Log.hpp"
#include "game/machines/lifter/LifterController.hpp"

namespace slipway::game {

void LifterTaskConfig::Reflect(ComponentBuilder<LifterTaskConfig>& b) {
    SLIPWAY_FIELD(b, lifterController);
    SLIPWAY_FIELD(b, isPickingTask);
    SLIPWAY_FIELD(b, dropAlias);
}

void LifterTaskConfig::OnEnable() {
    if (LifterController* lifter = lifterController.Get())
        lifter->SetTaskType(isPickingTask, dropAlias.Get());
    else
        Log::Error(
            "LifterTaskConfig on '{}': lifterController is not set; the lifter keeps its previous mode",
            gameObject().name());
}

}  // namespace slipway::game
