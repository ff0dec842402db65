#include "engine/physics/MeshCollider.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace slipway {
namespace {
MeshCollider::MeshSource& Source() {
    static MeshCollider::MeshSource source;
    return source;
}
}  // namespace

void MeshCollider::Reflect(ComponentBuilder<MeshCollider>&) {}

void MeshCollider::SetMeshSource(MeshSource source) {
    Source() = std::move(source);
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    m_mesh = std::move(mesh);
    m_reported = false;
    Rebuild();
}

bool MeshCollider::BuildShape(const Vec3& scale, ShapeDesc& out) const {
    if (!m_mesh && Source()) const_cast<MeshCollider*>(this)->m_mesh = Source()(*this);
    if (!m_mesh) {
        if (!m_reported)
            Log::Error("MeshCollider on '{}' has no mesh; it collides with nothing", GetObject().name());
        m_reported = true;
        return false;
    }
    const Rigidbody* rb = attachedRigidbody();
    if (rb && !rb->isKinematic) {
        if (!m_reported)
            Log::Error(
                "MeshCollider on '{}': a mesh cannot be part of a moving (non-kinematic) Rigidbody; it is "
                "left out",
                GetObject().name());
        m_reported = true;
        return false;
    }
    out = ShapeDesc::Mesh(m_mesh, scale);
    return true;
}

}  // namespace slipway
