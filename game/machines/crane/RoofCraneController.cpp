#include "game/machines/crane/RoofCraneController.hpp"

#include "engine/core/Log.hpp"

namespace slipway::game {

void RoofCraneController::Reflect(ComponentBuilder<RoofCraneController>& b) {
    SLIPWAY_FIELD(b, rightSlider);
    SLIPWAY_METHOD(b, DisableSliders);
}

void RoofCraneController::DisableSliders() {
    if (Object* slider = rightSlider.Get())
        slider->SetActive(false);
    else
        Log::Error("RoofCraneController on '{}': rightSlider is not set; nothing to hide",
                   gameObject().name());
}

}  // namespace slipway::game
