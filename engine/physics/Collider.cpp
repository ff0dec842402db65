#include "engine/physics/Collider.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace slipway {
namespace {

bool SameShape(const ShapeDesc& a, const ShapeDesc& b) {
    return a.type == b.type && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.height == b.height && a.axis == b.axis && a.mesh == b.mesh && a.meshScale == b.meshScale;
}

// Poses recomputed from transforms wobble in the last bits; only real moves go to the world.
bool Near(const Vec3& a, const Vec3& b) {
    const Vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z}) <=
           1e-5f * (1.0f + std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z)}));
}
bool Near(const Quat& a, const Quat& b) {
    return std::abs(glm::dot(a, b)) >= 1.0f - 1e-9f;
}

}  // namespace

void Collider::Reflect(ComponentBuilder<Collider>& b) {
    SLIPWAY_FIELD(b, isTrigger);
    SLIPWAY_FIELD(b, center);
}

Collider::~Collider() {
    // Freed without OnDisable (a world torn down around it): leave quietly, nobody can be told.
    if (m_system) {
        Detach();
        m_system->Remove(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return m_rigidbody.Get();
}

void Collider::OnEnable() {
    m_system = &PhysicsSystem::For(GetWorld());
    m_system->Add(*this);
    // Attach returns at once unless this is set, so it must come first.
    m_live = true;
    Attach();
}

void Collider::OnDisable() {
    m_live = false;
    if (!m_system) return;
    Detach();
    // Kept in a local because m_system is cleared before Dispatch, which runs only once the
    // collider has let go of its body and the system.
    PhysicsSystem* system = m_system;
    system->Remove(*this);
    m_system = nullptr;
    system->Dispatch();
}

Rigidbody* Collider::FindRigidbody() const {
    for (const Object* o = &GetObject(); o; o = o->parent())
        for (size_t i = 0; i < o->componentCount(); ++i)
            if (auto* rb = ComponentCast<Rigidbody>(o->GetComponentAt(i)); rb && !rb->m_dead) return rb;
    return nullptr;
}

void Collider::LocalPose(Vec3& position, Quat& rotation) const {
    // Relative to the body's object: the Rigidbody's, or this object for a static collider.
    const Rigidbody* rb = m_rigidbody.Get();
    const Transform& body = rb ? rb->transform() : transform();
    const Quat inverse = glm::inverse(body.rotation());
    // Only the body's position and rotation are undone, not its scale, which the shape already
    // carries. With the body at (1, 0, 0) and the centre at (3, 0, 0) in the world, both
    // unrotated, this gives (2, 0, 0).
    position = inverse * (transform().TransformPoint(center) - body.position());
    rotation = glm::normalize(inverse * transform().rotation());
}

void Collider::Attach() {
    if (!m_live || !m_system) return;
    PhysicsWorld& w = m_system->Simulation();
    const Transform& t = transform();
    m_seenVersion = t.Version();
    m_scale = glm::abs(t.lossyScale());
    m_appliedLayer = GetObject().layer();
    m_appliedTrigger = isTrigger;
    m_appliedCenter = center;

    Rigidbody* rb = FindRigidbody();
    // Set before BuildShape, because MeshCollider reads attachedRigidbody there to refuse a
    // non-kinematic body.
    m_rigidbody = rb;
    if (rb) {
        rb->EnsureBody();
        rb->m_colliders.push_back(this);
    }
    ShapeDesc shape;
    // On failure the collider stays listed with its body but has no world collider; Sync calls
    // BuildShape again and attaches once it succeeds.
    if (!BuildShape(m_scale, shape)) return;
    m_appliedShape = shape;

    BodyId body;
    if (rb) {
        body = rb->m_body;
    } else {
        BodyDesc d;
        d.type = BodyType::Static;
        d.position = t.position();
        d.rotation = t.rotation();
        m_ownBody = w.CreateBody(d);
        body = m_ownBody;
    }
    ColliderDesc desc(shape);
    LocalPose(desc.position, desc.rotation);
    m_appliedPosition = desc.position;
    m_appliedRotation = desc.rotation;
    desc.layer = uint32_t(GetObject().layer());
    desc.isTrigger = isTrigger;
    desc.userData = PhysicsSystem::Pack(*this);
    m_collider = w.AddCollider(body, desc);
}

void Collider::Detach() {
    if (!m_system) return;
    PhysicsWorld& w = m_system->Simulation();
    if (m_collider && w.IsValid(m_collider)) w.DestroyCollider(m_collider);
    m_collider = {};
    if (m_ownBody && w.IsValid(m_ownBody)) w.DestroyBody(m_ownBody);
    m_ownBody = {};
    if (Rigidbody* rb = m_rigidbody.Get())
        rb->m_colliders.erase(std::remove(rb->m_colliders.begin(), rb->m_colliders.end(), this),
                              rb->m_colliders.end());
    m_rigidbody.Reset();
}

void Collider::Rebuild() {
    if (!m_live || !m_system) return;
    Detach();
    Attach();
    m_system->Dispatch();
}

void Collider::Sync() {
    if (!m_live || !m_system) return;
    PhysicsWorld& w = m_system->Simulation();
    const Transform& t = transform();
    const bool moved = t.Version() != m_seenVersion;
    if (moved) {
        m_seenVersion = t.Version();
        m_scale = glm::abs(t.lossyScale());
    }
    ShapeDesc shape;
    const bool built = BuildShape(m_scale, shape);
    const bool exists = m_collider && w.IsValid(m_collider);
    // The body it belongs to can only change with the tree (a re-parent, a Rigidbody added or removed).
    const uint64_t epoch = GetWorld().StructureEpoch();
    const bool treeChanged = epoch != m_seenEpoch;
    m_seenEpoch = epoch;
    if (built != exists || (treeChanged && m_rigidbody.Get() != FindRigidbody())) {
        // A mesh arrived or became impossible, or the body it belongs to changed.
        Detach();
        Attach();
        return;
    }
    if (!exists) return;
    if (GetObject().layer() != m_appliedLayer) {
        m_appliedLayer = GetObject().layer();
        w.SetColliderLayer(m_collider, uint32_t(m_appliedLayer));
    }
    if (isTrigger != m_appliedTrigger) {
        m_appliedTrigger = isTrigger;
        w.SetColliderTrigger(m_collider, isTrigger);
    }
    if (!SameShape(shape, m_appliedShape)) {
        m_appliedShape = shape;
        w.SetColliderShape(m_collider, shape);
    }
    if (m_ownBody && moved) w.SetPose(m_ownBody, t.position(), t.rotation());
    if (moved || center != m_appliedCenter) {
        m_appliedCenter = center;
        Vec3 p;
        Quat r;
        LocalPose(p, r);
        if (!Near(p, m_appliedPosition) || !Near(r, m_appliedRotation)) {
            m_appliedPosition = p;
            m_appliedRotation = r;
            w.SetColliderLocalPose(m_collider, p, r);
        }
    }
}

}  // namespace slipway
