#include "engine/app/FlareOcclusion.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/render/components/LensFlare.hpp"
#include "engine/render/components/Light.hpp"

namespace slipway {

FlareOcclusion& FlareOcclusion::For(World& world) {
    if (FlareOcclusion* s = world.GetSystem<FlareOcclusion>()) return *s;
    return world.AddSystem<FlareOcclusion>();
}

void FlareOcclusion::Animate(float) {
    World& world = GetWorld();
    // Systems live as long as the world: found once, kept.
    if (!m_render) m_render = world.GetSystem<render::RenderSystem>();
    if (!m_physics) m_physics = world.GetSystem<PhysicsSystem>();
    const render::RenderSystem* rs = m_render;
    PhysicsSystem* physics = m_physics;
    if (!rs || rs->Flares().empty()) return;
    const render::Camera* camera = render::Camera::Main(world);
    // Real time, so a paused game's flares still settle.
    const float step = fadeSpeed > 0.0f ? fadeSpeed * Time::unscaledDeltaTime() : 1.0f;
    for (render::LensFlare* flare : rs->Flares()) {
        float target = 1.0f;
        if (camera && physics) {
            const Vec3 eye = camera->GetObject().transform().position();
            const Object& o = flare->GetObject();
            const render::Light* light = o.GetComponent<render::Light>();
            const bool sun = light && light->lightType == LightType::Directional;
            Vec3 direction = sun ? -o.transform().forward() : o.transform().position() - eye;
            float distance = sun ? sunDistance : glm::length(direction) - lightMargin;
            if (distance > 0.0f && glm::length(direction) > 1e-6f) {
                RaycastHit hit;
                if (physics->Simulation().Raycast(eye, glm::normalize(direction), distance, hit))
                    target = 0.0f;
            }
        }
        const float now = flare->visibility;
        flare->visibility = now < target ? std::min(target, now + step) : std::max(target, now - step);
    }
}

}  // namespace slipway
