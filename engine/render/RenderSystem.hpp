#pragma once
// RenderSystem: the world's part that turns the enabled render components (cameras, lights, mesh and
// sprite renderers, particle emitters, lens flares) into a RenderQueue each frame and has it drawn,
// one pass per camera. Without an output (headless runs without pictures) it draws nothing.
#include <glm/vec2.hpp>

#include <span>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/RenderContributor.hpp"
#include "engine/render/RenderQueue.hpp"
#include "engine/render/RenderTarget.hpp"
#include "engine/render/Renderer.hpp"

namespace slipway::render {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class ParticleEmitter;
class LensFlare;
class Sky;

class RenderSystem : public WorldSystem {
public:
    static constexpr int kOrder = 0;
    RenderSystem() { order = kOrder; }
    static RenderSystem& For(World& world);

    // The window's drawable size in pixels, which cameras drawing to the window map to. The app sets it
    // when the window opens or changes size; headless runs keep 1920 x 1080 (as the UI canvases do).
    static void SetScreenSize(glm::ivec2 pixels);
    static glm::ivec2 ScreenSize();

    // Where this frame is drawn. A null renderer draws nothing: the queue is not even filled.
    void SetOutput(Renderer* renderer, RenderTarget frame);
    bool HasOutput() const { return m_renderer != nullptr; }
    RenderTarget Frame() const { return m_frame; }

    // Shadows are drawn up to this far from each camera.
    float shadowDistance = 60.0f;
    // Off: no light casts shadows, whatever the scene says (a quality setting for slow rasterisers).
    bool shadowsAllowed = true;

    void Add(Camera& c) { m_cameras.push_back(&c); }
    void Remove(Camera& c) { Erase(m_cameras, &c); }
    void Add(Light& l) { m_lights.push_back(&l); }
    void Remove(Light& l) { Erase(m_lights, &l); }
    void Add(MeshRenderer& r) { m_meshes.push_back(&r); }
    void Remove(MeshRenderer& r) { Erase(m_meshes, &r); }
    void Add(SpriteRenderer& s) { m_sprites.push_back(&s); }
    void Remove(SpriteRenderer& s) { Erase(m_sprites, &s); }
    void Add(ParticleEmitter& p) { m_emitters.push_back(&p); }
    void Remove(ParticleEmitter& p) { Erase(m_emitters, &p); }
    void Add(Sky& s) { m_skies.push_back(&s); }
    void Remove(Sky& s) { Erase(m_skies, &s); }
    void Add(LensFlare& f) { m_flares.push_back(&f); }
    void Remove(LensFlare& f) { Erase(m_flares, &f); }
    // Asked for their items after the components', in the order they were added.
    void Add(RenderContributor& c) { m_contributors.push_back(&c); }
    void Remove(RenderContributor& c) { Erase(m_contributors, &c); }

    // Enabled cameras in the order they were enabled.
    std::span<Camera* const> Cameras() const { return m_cameras; }
    std::span<MeshRenderer* const> MeshRenderers() const { return m_meshes; }
    std::span<LensFlare* const> Flares() const { return m_flares; }

    // Fills `queue` from the components now. Once its storage has grown to the scene, this allocates nothing.
    void BuildQueue(RenderQueue& queue) const;
    const RenderQueue& Queue() const { return m_queue; }
    // What the renderer did in the last drawn frame.
    const RenderStats& Stats() const;

    void Animate(float deltaTime) override;
    // Fills the queue and draws it; a frame no camera clears whole is cleared to black first.
    void Render() override;

private:
    bool CoversFrame() const;
    template <typename T>
    static void Erase(std::vector<T*>& list, T* item) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == item) {
                list.erase(list.begin() + std::ptrdiff_t(i));
                return;
            }
    }

    std::vector<Camera*> m_cameras;
    std::vector<Light*> m_lights;
    std::vector<MeshRenderer*> m_meshes;
    std::vector<SpriteRenderer*> m_sprites;
    std::vector<ParticleEmitter*> m_emitters;
    std::vector<LensFlare*> m_flares;
    std::vector<Sky*> m_skies;
    std::vector<RenderContributor*> m_contributors;
    RenderQueue m_queue;
    slipway::LensFlare m_flareLook = slipway::LensFlare::Default();
    Renderer* m_renderer = nullptr;
    RenderTarget m_frame;
};

}  // namespace slipway::render
