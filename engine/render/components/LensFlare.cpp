/*
 * Exposes the flare's brightness and color by reflection and keeps it registered with the world's
 * RenderSystem while it is enabled.
 */
#include "engine/render/components/LensFlare.hpp"

#include "engine/render/RenderSystem.hpp"

namespace slipway::render {

void LensFlare::Reflect(ComponentBuilder<LensFlare>& b) {
    SLIPWAY_FIELD(b, brightness);
    SLIPWAY_FIELD(b, color);
    SLIPWAY_METHOD(b, SetBrightness);
}

void LensFlare::OnEnable() {
    RenderSystem::For(GetWorld()).Add(*this);
}

void LensFlare::OnDisable() {
    // Without a RenderSystem there is nothing to leave.
    if (RenderSystem* system = GetWorld().GetSystem<RenderSystem>()) system->Remove(*this);
}

}  // namespace slipway::render
