#include "engine/render/RenderQueue.hpp"

#include "engine/render/Mesh.hpp"

#include <algorithm>

namespace slipway {

void RenderQueue::Clear() {
    m_items.clear();
    m_sprites.clear();
    m_particles.clear();
    m_flares.clear();
    m_cameras.clear();
    m_lights.clear();
    hasAtmosphere = false;
}

void RenderQueue::AddMesh(const Mesh& mesh, std::span<const Material* const> materials,
                          const glm::mat4& model, std::uint32_t layer, bool castShadows,
                          bool receiveShadows) {
    const std::size_t n = std::min(mesh.SubMeshCount(), materials.size());
    for (std::size_t i = 0; i < n; ++i)
        m_items.push_back({&mesh, std::uint32_t(i), materials[i], model, layer, castShadows, receiveShadows});
}

}  // namespace slipway
