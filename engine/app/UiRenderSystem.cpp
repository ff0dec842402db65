/*
 * Finds or adds the world's UI drawing system, which paints into the stored frame while a painter
 * is set.
 */
#include "engine/app/UiRenderSystem.hpp"

#include "engine/app/UiPainter.hpp"

namespace slipway {

UiRenderSystem& UiRenderSystem::For(World& world) {
    if (auto* s = world.GetSystem<UiRenderSystem>()) return *s;
    return world.AddSystem<UiRenderSystem>();
}

void UiRenderSystem::Render() {
    if (m_painter) m_painter->Paint(GetWorld(), m_frame);
}

}  // namespace slipway
