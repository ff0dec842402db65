#pragma once
// Everything one frame draws, as plain data: mesh draws, sprites, particle systems, flares, cameras
// and lights.
#include "engine/render/Atmosphere.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace slipway {

class Mesh;
class ParticleSystem;
class LensFlare;

struct DrawItem {
    const Mesh* mesh = nullptr;
    std::uint32_t subMesh = 0;
    const Material* material = nullptr;  // null draws in the magenta error material
    glm::mat4 model{1.0f};
    std::uint32_t layer = 0;  // 0..31
    bool castShadows = true;
    bool receiveShadows = true;
};

// A textured rectangle in the world, in its model's XY plane facing -Z, alpha blended.
struct SpriteItem {
    const Texture* texture = nullptr;          // null: white
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in texture coordinates
    glm::vec4 tint{1.0f};
    glm::mat4 model{1.0f};
    glm::vec2 size{1.0f};   // world units before the model's scale
    glm::vec2 pivot{0.5f};  // 0..1 across the rectangle; lands on the model's origin
    std::uint32_t layer = 0;
    bool additive = false;
};

// A particle system drawn as camera-facing squares.
struct ParticleItem {
    const ParticleSystem* system = nullptr;
    const Texture* texture = nullptr;  // null: soft round glow
    glm::vec4 tint{1.0f};
    bool additive = false;
    std::uint32_t layer = 0;
};

struct FlareItem {
    const LensFlare* flare = nullptr;
    glm::vec3 position{0.0f};  // point light, or any point for a directional flare
    bool directional = false;  // true: at infinity, opposite `direction`
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    float brightness = 1.0f;  // 0 hidden; the caller lowers it while the light is blocked
    glm::vec4 color{1.0f};
    std::uint32_t layer = 0;
};

// The scene layer refills it every frame; Clear() keeps the storage, so a frame with the same
// amount of content as the last one allocates nothing. Pointers must stay valid until drawn.
class RenderQueue {
public:
    void Clear();

    void Add(const DrawItem& item) { m_items.push_back(item); }
    // One draw per sub-mesh with the material at the same index; sub-meshes without one are skipped.
    void AddMesh(const Mesh& mesh, std::span<const Material* const> materials, const glm::mat4& model,
                 std::uint32_t layer = 0, bool castShadows = true, bool receiveShadows = true);
    void Add(const SpriteItem& sprite) { m_sprites.push_back(sprite); }
    void Add(const ParticleItem& particles) { m_particles.push_back(particles); }
    void Add(const FlareItem& flare) { m_flares.push_back(flare); }
    void Add(const Camera& camera) { m_cameras.push_back(camera); }
    void Add(const Light& light) { m_lights.push_back(light); }

    std::span<const DrawItem> Items() const { return m_items; }
    std::span<const SpriteItem> Sprites() const { return m_sprites; }
    std::span<const ParticleItem> Particles() const { return m_particles; }
    std::span<const FlareItem> Flares() const { return m_flares; }
    std::span<const Camera> Cameras() const { return m_cameras; }
    std::span<const Light> Lights() const { return m_lights; }

    // The ambient light when the frame has no atmosphere (the first directional light's ambient colour,
    // sRGB): the same from every side.
    glm::vec3 ambient{0.25f};
    float shadowDistance = 60.0f;  // shadows are drawn up to this far from the camera
    // The scene's sky and air; without one, cameras clearing to the sky get the default look and
    // nothing is fogged.
    Atmosphere atmosphere;
    bool hasAtmosphere = false;
    float time = 0.0f;  // seconds, for the clouds' drift

private:
    std::vector<DrawItem> m_items;
    std::vector<SpriteItem> m_sprites;
    std::vector<ParticleItem> m_particles;
    std::vector<FlareItem> m_flares;
    std::vector<Camera> m_cameras;
    std::vector<Light> m_lights;
};

}  // namespace slipway
