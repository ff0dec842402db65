#include "engine/render/components/MeshRenderer.hpp"

#include <fmt/format.h>

#include "engine/core/Object.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/RenderSystem.hpp"

namespace slipway::render {

void MeshRenderer::Reflect(ComponentBuilder<MeshRenderer>& b) {
    SLIPWAY_FIELD(b, mesh);
    SLIPWAY_FIELD(b, materials);
    SLIPWAY_FIELD(b, castShadows);
    SLIPWAY_FIELD(b, receiveShadows);
}

void MeshRenderer::Awake() {
    // A mesh already given in code through SetMesh is kept; otherwise the name in the field is
    // resolved.
    if (!m_mesh && !mesh.empty())
        m_mesh = RenderAssets::ResolveMesh(mesh, fmt::format("MeshRenderer on '{}'", GetObject().name()));
    RefreshDrawList();
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> m) {
    m_mesh = std::move(m);
    mesh = m_mesh ? m_mesh->Name() : std::string();
    RefreshDrawList();
}

void MeshRenderer::SetMeshName(const std::string& nameOrPath) {
    mesh = nameOrPath;
    m_mesh = RenderAssets::ResolveMesh(mesh, fmt::format("MeshRenderer on '{}'", GetObject().name()));
    RefreshDrawList();
}

Material* MeshRenderer::SharedMaterial(size_t index) const {
    return index < materials.size() ? materials[index].Get() : nullptr;
}

void MeshRenderer::SetSharedMaterial(size_t index, std::shared_ptr<Material> material) {
    // Setting index 2 on an empty list makes three entries, with 0 and 1 left empty.
    if (index >= materials.size()) materials.resize(index + 1);
    materials[index].value = std::move(material);
    materials[index].path.clear();
    // A private copy would hide the new shared material, so it is dropped. m_draw may still point
    // at it until the refresh below.
    if (index < m_instances.size()) m_instances[index].reset();
    RefreshDrawList();
}

Material* MeshRenderer::InstanceMaterial(size_t index) {
    if (index >= materials.size() || !materials[index]) return nullptr;
    // m_instances grows only when a copy is first wanted, which is why other methods check its
    // size before indexing.
    if (m_instances.size() < materials.size()) m_instances.resize(materials.size());
    if (!m_instances[index]) {
        // Copies the shared material as it is now; later calls return this same copy, and
        // replacing the shared one discards it.
        m_instances[index] = std::make_shared<Material>(*materials[index].value);
        m_instances[index]->name += " (instance)";
        RefreshDrawList();
    }
    return m_instances[index].get();
}

void MeshRenderer::RefreshDrawList() {
    // An entry in `materials` wins; past the list a sub-mesh draws the material its file gave it. The
    // list stops at the last sub-mesh that has either, so sub-meshes with neither draw nothing.
    size_t count = materials.size();
    const auto subs = m_mesh ? m_mesh->SubMeshes() : std::span<const SubMesh>();
    for (size_t i = count; i < subs.size(); ++i)
        if (subs[i].material) count = i + 1;
    m_draw.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (i < materials.size())
            m_draw[i] = i < m_instances.size() && m_instances[i] ? m_instances[i].get() : materials[i].Get();
        else
            m_draw[i] = subs[i].material.get();
    }
}

void MeshRenderer::OnEnable() {
    // Materials may have been set in code between Awake and now.
    RefreshDrawList();
    RenderSystem::For(GetWorld()).Add(*this);
}

void MeshRenderer::OnDisable() {
    if (RenderSystem* system = GetWorld().GetSystem<RenderSystem>()) system->Remove(*this);
}

}  // namespace slipway::render
