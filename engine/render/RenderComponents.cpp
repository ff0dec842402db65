#include "engine/render/RenderComponents.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/render/components/LensFlare.hpp"
#include "engine/render/components/Light.hpp"
#include "engine/render/components/LightFlicker.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "engine/render/components/ParticleEmitter.hpp"
#include "engine/render/components/Sky.hpp"
#include "engine/render/components/SpriteRenderer.hpp"

namespace slipway {

void RegisterRenderComponents() {
    RenderAssets::RegisterLoaders();
    ComponentRegistry::Register<render::Camera>("Camera");
    ComponentRegistry::Register<render::Light>("Light");
    ComponentRegistry::Register<render::LightFlicker>("LightFlicker");
    ComponentRegistry::Register<render::MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<render::SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<render::ParticleEmitter>("ParticleEmitter");
    ComponentRegistry::Register<render::LensFlare>("LensFlare");
    ComponentRegistry::Register<render::Sky>("Sky");
}

}  // namespace slipway
