#pragma once
// FlareOcclusion: hides lens flares whose light the main camera cannot see. Every frame, after the
// cameras have been placed, it casts a ray from the main camera towards each enabled flare (towards
// the sun for a flare on a directional light) through the physics scene; a solid collider in between
// fades the flare out, a clear line fades it back in. Lives in the app because it joins the renderer's
// flares with the physics scene, which know nothing of each other.
#include "engine/core/World.hpp"

namespace slipway {

class PhysicsSystem;
namespace render {
class RenderSystem;
}

class FlareOcclusion : public WorldSystem {
public:
    static FlareOcclusion& For(World& world);

    // Share of full visibility gained or lost per second of real time; 0 switches at once.
    float fadeSpeed = 8.0f;
    // Colliders this close to the light (metres) do not hide it: the lamp's own housing.
    float lightMargin = 0.5f;
    // How far towards a directional light the ray looks, in metres.
    float sunDistance = 1000.0f;

    void Animate(float deltaTime) override;

private:
    const render::RenderSystem* m_render = nullptr;
    PhysicsSystem* m_physics = nullptr;
};

}  // namespace slipway
