#include "engine/render/RenderSystem.hpp"

#include <algorithm>

#include <epoxy/gl.h>

#include "engine/core/EngineContext.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/render/components/LensFlare.hpp"
#include "engine/render/components/Light.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "engine/render/components/ParticleEmitter.hpp"
#include "engine/render/components/Sky.hpp"
#include "engine/render/components/SpriteRenderer.hpp"

namespace slipway::render {
namespace {
// The screen size is part of an engine context.
struct ScreenState : ContextState {
    glm::ivec2 size{1920, 1080};
};
glm::ivec2& ScreenSizeRef() {
    return CurrentContext().State<ScreenState>().size;
}
glm::vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
}  // namespace

RenderSystem& RenderSystem::For(World& world) {
    if (RenderSystem* s = world.GetSystem<RenderSystem>()) return *s;
    return world.AddSystem<RenderSystem>();
}

void RenderSystem::SetScreenSize(glm::ivec2 pixels) {
    ScreenSizeRef() = glm::max(pixels, glm::ivec2(1));
}
glm::ivec2 RenderSystem::ScreenSize() {
    return ScreenSizeRef();
}

void RenderSystem::SetOutput(Renderer* renderer, RenderTarget frame) {
    m_renderer = renderer;
    m_frame = frame;
}

const RenderStats& RenderSystem::Stats() const {
    // Static because the function returns a reference, which must stay valid after the call when
    // there is no renderer.
    static const RenderStats none;
    return m_renderer ? m_renderer->Stats() : none;
}

void RenderSystem::BuildQueue(RenderQueue& queue) const {
    queue.Clear();
    queue.shadowDistance = shadowDistance;
    queue.time = Time::time();
    if (!m_skies.empty()) {
        queue.atmosphere = m_skies.front()->Describe();
        queue.hasAtmosphere = true;
    }
    for (const Camera* c : m_cameras) queue.Add(c->Describe());

    bool ambientSet = false;
    for (const Light* l : m_lights) {
        slipway::Light light = l->Describe();
        light.shadows = light.shadows && shadowsAllowed;
        queue.Add(light);
        if (!ambientSet && l->lightType == LightType::Directional) {
            queue.ambient = {l->ambientColor.r, l->ambientColor.g, l->ambientColor.b};
            ambientSet = true;
        }
    }

    for (MeshRenderer* r : m_meshes) {
        const auto& mesh = r->GetMesh();
        if (!mesh) continue;
        const Object& o = r->GetObject();
        queue.AddMesh(*mesh, r->DrawMaterials(), o.transform().localToWorldMatrix(), std::uint32_t(o.layer()),
                      r->castShadows, r->receiveShadows);
    }

    for (const SpriteRenderer* s : m_sprites) {
        SpriteItem item;
        item.texture = s->sprite.Get();
        item.tint = ToVec4(s->color);
        item.model = s->GetObject().transform().localToWorldMatrix();
        item.size = s->size;
        item.pivot = s->pivot;
        item.layer = std::uint32_t(s->GetObject().layer());
        item.additive = s->additive;
        queue.Add(item);
    }

    for (const ParticleEmitter* p : m_emitters) {
        ParticleItem item;
        item.system = &p->System();
        item.texture = p->texture.Get();
        item.tint = ToVec4(p->tint);
        item.additive = p->additive;
        item.layer = std::uint32_t(p->GetObject().layer());
        queue.Add(item);
    }

    for (const LensFlare* f : m_flares) {
        const Object& o = f->GetObject();
        FlareItem item;
        item.flare = &m_flareLook;
        item.position = o.transform().position();
        const Light* light = o.GetComponent<Light>();
        item.directional = light && light->lightType == LightType::Directional;
        item.direction = o.transform().forward();
        item.brightness = std::max(0.0f, f->brightness) * std::clamp(f->visibility, 0.0f, 1.0f);
        item.color = ToVec4(f->color);
        item.layer = std::uint32_t(o.layer());
        queue.Add(item);
    }

    for (const RenderContributor* c : m_contributors) c->Contribute(queue);
}

void RenderSystem::Animate(float deltaTime) {
    for (ParticleEmitter* p : m_emitters) p->Advance(deltaTime);
}

bool RenderSystem::CoversFrame() const {
    for (const Camera* c : m_cameras)
        if (!c->targetTexture && (c->clearFlags == ClearMode::Color || c->clearFlags == ClearMode::Sky) &&
            c->viewportRect == Vec4(0.0f, 0.0f, 1.0f, 1.0f))
            return true;
    return false;
}

void RenderSystem::Render() {
    if (!m_renderer) return;
    if (!CoversFrame()) {
        // The renderer leaves the frame alone without a camera that clears it (menus are UI only): start
        // from black rather than from whatever the last frame left.
        glBindFramebuffer(GL_FRAMEBUFFER, m_frame.framebuffer);
        glViewport(0, 0, m_frame.width, m_frame.height);
        // The scissor test and the write masks also limit glClear, so leftovers from earlier
        // drawing would keep parts of the old frame.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    BuildQueue(m_queue);
    m_renderer->Render(m_queue, m_frame);
}

}  // namespace slipway::render
