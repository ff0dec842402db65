/*
 * Exposes the sprite's fields by reflection and keeps the component registered with the world's
 * RenderSystem while it is enabled.
 */
#include "engine/render/components/SpriteRenderer.hpp"

#include "engine/render/RenderSystem.hpp"

namespace slipway::render {

void SpriteRenderer::Reflect(ComponentBuilder<SpriteRenderer>& b) {
    SLIPWAY_FIELD(b, sprite);
    SLIPWAY_FIELD(b, color);
    SLIPWAY_FIELD(b, size);
    SLIPWAY_FIELD(b, pivot);
    SLIPWAY_FIELD(b, additive);
}

void SpriteRenderer::OnEnable() {
    RenderSystem::For(GetWorld()).Add(*this);
}

void SpriteRenderer::OnDisable() {
    // The lookup may give null, in which case there is no list to leave.
    if (RenderSystem* system = GetWorld().GetSystem<RenderSystem>()) system->Remove(*this);
}

}  // namespace slipway::render
