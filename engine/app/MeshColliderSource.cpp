/*
 * Registers a callback that builds a collision mesh from the mesh drawn on the collider's object,
 * and hands the same one out again while it is still in use.
 */
#include "engine/app/MeshColliderSource.hpp"

#include <map>
#include <memory>

#include "engine/core/Object.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/render/components/MeshRenderer.hpp"

namespace slipway {

void InstallMeshColliderSource() {
    MeshCollider::SetMeshSource([](const MeshCollider& collider) -> std::shared_ptr<const TriangleMesh> {
        const auto* renderer = collider.GetObject().GetComponent<render::MeshRenderer>();
        std::shared_ptr<Mesh> mesh = renderer ? renderer->GetMesh() : nullptr;
        if (!mesh || mesh->Empty()) return nullptr;
        // One collision mesh per drawn mesh while colliders use it (built-in primitives are shared).
        static std::map<const Mesh*, std::pair<std::weak_ptr<Mesh>, std::weak_ptr<const TriangleMesh>>> built;
        auto& entry = built[mesh.get()];
        // The key is a bare address, which a new mesh may get after the old one is freed, so the
        // stored weak pointer must still lead to this very mesh before its shape is reused.
        if (entry.first.lock() == mesh)
            if (auto shape = entry.second.lock()) return shape;
        std::vector<glm::vec3> positions;
        std::vector<glm::vec2> uvs;
        positions.reserve(mesh->Vertices().size());
        uvs.reserve(mesh->Vertices().size());
        for (const Vertex& v : mesh->Vertices()) {
            positions.push_back(v.position);
            uvs.push_back(v.uv);
        }
        std::vector<uint32_t> indices(mesh->Indices().begin(), mesh->Indices().end());
        auto shape = TriangleMesh::Create(collider.GetObject().name(), std::move(positions),
                                          std::move(indices), std::move(uvs));
        // Both sides are held weakly, so the cache keeps neither alive; once the last user lets go
        // of the shape, the next request builds it again.
        entry = {mesh, shape};
        return shape;
    });
}

}  // namespace slipway
