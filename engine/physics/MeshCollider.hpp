#pragma once
// MeshCollider: a triangle-mesh surface (static or kinematic bodies only) whose ray hits carry texture
// coordinates. The mesh is set from code, or taken from the mesh source the renderer installs (the
// mesh drawn on the same object).
#include <functional>
#include <memory>

#include "engine/physics/Collider.hpp"
#include "engine/physics/TriangleMesh.hpp"

namespace slipway {

class MeshCollider : public Collider {
public:
    using MeshSource = std::function<std::shared_ptr<const TriangleMesh>(const MeshCollider&)>;

    static void Reflect(ComponentBuilder<MeshCollider>& b);
    // Asked for the mesh of a collider that was given none; one source for the whole program.
    static void SetMeshSource(MeshSource source);

    const std::shared_ptr<const TriangleMesh>& mesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);

protected:
    bool BuildShape(const Vec3& scale, ShapeDesc& out) const override;

private:
    std::shared_ptr<const TriangleMesh> m_mesh;
    mutable bool m_reported = false;
};

}  // namespace slipway
