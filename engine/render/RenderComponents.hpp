#pragma once
// Registers the renderer's component types (Camera, Light, LightFlicker, MeshRenderer, SpriteRenderer,
// ParticleEmitter, LensFlare) and its asset loaders, so scenes and prefabs can use them.
namespace slipway {

void RegisterRenderComponents();

}  // namespace slipway
