/*
 * Registers as reflected fields the events that the pointer overrides invoke.
 */
#include "engine/ui/PointerEvents.hpp"

namespace slipway::ui {

void PointerEvents::Reflect(ComponentBuilder<PointerEvents>& b) {
    SLIPWAY_FIELD(b, onPointerDown);
    SLIPWAY_FIELD(b, onPointerUp);
    SLIPWAY_FIELD(b, onPointerClick);
}

}  // namespace slipway::ui
