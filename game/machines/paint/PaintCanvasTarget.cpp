#include "game/machines/paint/PaintCanvasTarget.hpp"

namespace slipway::game {

void PaintCanvasTarget::Reflect(ComponentBuilder<PaintCanvasTarget>& b) {
    SLIPWAY_FIELD(b, canvas);
}

}  // namespace slipway::game
