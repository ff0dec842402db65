#include "engine/physics/Rigidbody.hpp"

#include <bit>
#include <cstdint>

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsSystem.hpp"

namespace slipway {
namespace {

// A value of 10 (2 | 8) gives {true, false, true}: X and Z are frozen, Y stays free.
glm::bvec3 PositionFlags(int c) {
    return {(c & kFreezePositionX) != 0, (c & kFreezePositionY) != 0, (c & kFreezePositionZ) != 0};
}
glm::bvec3 RotationFlags(int c) {
    return {(c & kFreezeRotationX) != 0, (c & kFreezeRotationY) != 0, (c & kFreezeRotationZ) != 0};
}

}  // namespace

void Rigidbody::Reflect(ComponentBuilder<Rigidbody>& b) {
    SLIPWAY_FIELD(b, mass);
    SLIPWAY_FIELD(b, drag);
    SLIPWAY_FIELD(b, angularDrag);
    SLIPWAY_FIELD(b, useGravity);
    SLIPWAY_FIELD(b, isKinematic);
    SLIPWAY_FIELD(b, constraints);
}

// Has work to do only if OnDestroy did not run, since that leaves m_system null. ReleaseBody goes
// first because it reaches the world through m_system.
Rigidbody::~Rigidbody() {
    if (m_system) {
        ReleaseBody();
        m_system->Remove(*this);
    }
}

// Can be called repeatedly: the component registers once, and a body that is still valid is kept,
// so a new one is made only when the id is null or stale.
void Rigidbody::EnsureBody() {
    if (!m_system) {
        m_system = &PhysicsSystem::For(GetWorld());
        m_system->Add(*this);
    }
    PhysicsWorld& w = m_system->Simulation();
    if (m_body && w.IsValid(m_body)) return;
    const Transform& t = transform();
    BodyDesc d;
    d.type = isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    d.position = t.position();
    d.rotation = t.rotation();
    d.mass = mass;
    if (!std::isfinite(mass) || !(mass > 0.0f)) {
        Log::Error("Rigidbody on '{}': mass {} kg must be above 0; using 1 kg", GetObject().name(), mass);
        d.mass = 1.0f;
    }
    d.linearDrag = drag;
    d.angularDrag = angularDrag;
    d.useGravity = useGravity;
    d.freezePosition = PositionFlags(constraints);
    d.freezeRotation = RotationFlags(constraints);
    d.enabled = IsActiveAndEnabled();
    d.userData = PhysicsSystem::Pack(*this);
    m_body = w.CreateBody(d);
    // Stores the field as written, not the 1 kg substitute: with a mass of -2 the next SyncIn
    // finds no difference and does not report the same value again.
    m_appliedMass = mass;
    m_appliedDrag = drag;
    m_appliedAngularDrag = angularDrag;
    m_appliedGravity = useGravity;
    m_appliedKinematic = isKinematic;
    m_appliedConstraints = constraints;
    m_seenVersion = t.Version();
}

void Rigidbody::ReleaseBody() {
    if (!m_system) return;
    PhysicsWorld& w = m_system->Simulation();
    // Colliders still on the body lose their world colliders with it; they attach elsewhere at the
    // next step.
    for (Collider* c : m_colliders) {
        c->m_collider = {};
        c->m_rigidbody.Reset();
    }
    m_colliders.clear();
    if (m_body && w.IsValid(m_body)) w.DestroyBody(m_body);
    m_body = {};
}

void Rigidbody::OnEnable() {
    EnsureBody();
    // A body kept from an earlier enabling was switched off by OnDisable, and EnsureBody returns
    // early for it, so it has to be switched on here.
    m_system->Simulation().SetBodyEnabled(m_body, true);
    // Colliders below that stood alone, or belonged to a body further up, are this body's now.
    std::vector<Collider*> below;
    GetObject().GetComponentsInChildren<Collider>(below);
    // The FindRigidbody test leaves alone any collider whose search ends at another Rigidbody,
    // such as a nearer one further down.
    for (Collider* c : below)
        if (c->m_live && c->m_rigidbody.Get() != this && c->FindRigidbody() == this) c->Rebuild();
}

void Rigidbody::OnDisable() {
    if (!m_system || !m_body) return;
    m_system->Simulation().SetBodyEnabled(m_body, false);
    m_system->Dispatch();
}

void Rigidbody::OnDestroy() {
    // Has to be set before the Rebuild calls, or the colliders' search for a body could settle on
    // this one again.
    m_dead = true;
    if (!m_system) return;
    // Only the component goes: its colliders carry on, on the next body up or standing alone.
    if (!GetObject().IsDestroyQueued()) {
        // Looping over a copy keeps the iteration valid if Rebuild takes a collider out of
        // m_colliders.
        const std::vector<Collider*> attached = m_colliders;
        for (Collider* c : attached)
            if (c->m_live) c->Rebuild();
    }
    ReleaseBody();
    // m_system is cleared before Dispatch runs, so from then on the accessors fall back to the
    // transform and the destructor finds nothing left to do.
    PhysicsSystem* system = m_system;
    system->Remove(*this);
    m_system = nullptr;
    system->Dispatch();
}

void Rigidbody::SyncIn() {
    if (!m_system || !m_body) return;
    PhysicsWorld& w = m_system->Simulation();
    if (!w.IsBodyEnabled(m_body)) return;
    // Bitwise: a NaN mass differs from itself, and would be refused (and logged) every fixed step.
    if (std::bit_cast<uint32_t>(mass) != std::bit_cast<uint32_t>(m_appliedMass)) {
        m_appliedMass = mass;
        if (std::isfinite(mass) && mass > 0.0f)
            w.SetMass(m_body, mass);
        else
            Log::Error("Rigidbody on '{}': mass {} kg must be above 0; keeping {} kg", GetObject().name(),
                       mass, w.GetMass(m_body));
    }
    if (std::bit_cast<uint32_t>(drag) != std::bit_cast<uint32_t>(m_appliedDrag) ||
        std::bit_cast<uint32_t>(angularDrag) != std::bit_cast<uint32_t>(m_appliedAngularDrag)) {
        m_appliedDrag = drag;
        m_appliedAngularDrag = angularDrag;
        w.SetDrag(m_body, drag, angularDrag);
    }
    if (useGravity != m_appliedGravity) {
        m_appliedGravity = useGravity;
        w.SetGravityEnabled(m_body, useGravity);
    }
    if (isKinematic != m_appliedKinematic) {
        m_appliedKinematic = isKinematic;
        // A mesh cannot ride a moving body: let such colliders go first (they report why when they
        // look for their body again).
        if (!isKinematic) {
            const std::vector<Collider*> attached = m_colliders;
            for (Collider* c : attached)
                if (dynamic_cast<MeshCollider*>(c)) c->Detach();
        }
        w.SetBodyType(m_body, isKinematic ? BodyType::Kinematic : BodyType::Dynamic);
    }
    if (constraints != m_appliedConstraints) {
        m_appliedConstraints = constraints;
        w.SetFreeze(m_body, PositionFlags(constraints), RotationFlags(constraints));
    }
    const Transform& t = transform();
    if (m_hasMove) {
        if (isKinematic)
            w.MoveKinematic(m_body, m_movePosition, m_moveRotation);
        else
            w.SetPose(m_body, m_movePosition, m_moveRotation);
    } else if (t.Version() != m_seenVersion) {
        // Game code moved the object: a kinematic body travels there, a dynamic one is put there.
        if (isKinematic)
            w.MoveKinematic(m_body, t.position(), t.rotation());
        else
            w.SetPose(m_body, t.position(), t.rotation());
    }
    m_seenVersion = t.Version();
}

void Rigidbody::SyncOut() {
    if (!m_system || !m_body) return;
    PhysicsWorld& w = m_system->Simulation();
    const bool moved = m_hasMove;
    // Cleared ahead of the enabled check, so a move asked of a disabled body is dropped here and
    // not kept for later.
    m_hasMove = false;
    // Without a requested move a kinematic body follows the transform, so there is nothing to copy
    // back.
    if (!w.IsBodyEnabled(m_body) || (isKinematic && !moved)) return;
    Transform& t = transform();
    const Vec3 p = w.GetPosition(m_body);
    const Quat q = w.GetRotation(m_body);
    if (p != t.position() || q != t.rotation()) t.SetPositionAndRotation(p, q);
    // Takes in the version after the write above; otherwise the next SyncIn would treat the
    // simulation's own result as a teleport.
    m_seenVersion = t.Version();
}

Vec3 Rigidbody::position() const {
    return m_system && m_body ? m_system->Simulation().GetPosition(m_body) : transform().position();
}
Quat Rigidbody::rotation() const {
    return m_system && m_body ? m_system->Simulation().GetRotation(m_body) : transform().rotation();
}
Vec3 Rigidbody::velocity() const {
    return m_system && m_body ? m_system->Simulation().GetVelocity(m_body) : Vec3(0.0f);
}
Vec3 Rigidbody::angularVelocity() const {
    return m_system && m_body ? m_system->Simulation().GetAngularVelocity(m_body) : Vec3(0.0f);
}
Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    return m_system && m_body ? m_system->Simulation().GetPointVelocity(m_body, worldPoint) : Vec3(0.0f);
}

// Velocities and forces given before the first enabling are dropped, not stored, because there is
// no body to hold them.
void Rigidbody::SetVelocity(const Vec3& v) {
    if (m_system && m_body) m_system->Simulation().SetVelocity(m_body, v);
}
void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (m_system && m_body) m_system->Simulation().SetAngularVelocity(m_body, w);
}
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (m_system && m_body) m_system->Simulation().AddForce(m_body, force, mode);
}
void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (m_system && m_body) m_system->Simulation().AddForceAtPosition(m_body, force, worldPoint, mode);
}
void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (m_system && m_body) m_system->Simulation().AddTorque(m_body, torque, mode);
}

// The first of the two Move calls fills in the other half of the pose from the body, and a second
// call replaces only its own half. MovePosition followed by MoveRotation therefore reaches both
// targets in one step.
void Rigidbody::MovePosition(const Vec3& p) {
    if (!m_hasMove) m_moveRotation = rotation();
    m_movePosition = p;
    m_hasMove = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!m_hasMove) m_movePosition = position();
    m_moveRotation = q;
    m_hasMove = true;
}

}  // namespace slipway
