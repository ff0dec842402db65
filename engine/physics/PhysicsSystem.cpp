#include "engine/physics/PhysicsSystem.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Joint.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Layers.hpp"

namespace slipway {
namespace {

// Contiguous lists walked every step; each member keeps its index + 1 for O(1) removal.
template <typename T>
void AddTo(std::vector<T*>& list, T& item, size_t& slot) {
    if (slot != 0) return;
    list.push_back(&item);
    slot = list.size();
}

// `slotOf` reads a member's slot (the lists' members keep it private).
template <typename T, typename SlotOf>
void RemoveFrom(std::vector<T*>& list, size_t& slot, SlotOf slotOf) {
    if (slot == 0) return;
    const size_t i = slot - 1;
    list[i] = list.back();
    slotOf(*list[i]) = i + 1;
    list.pop_back();
    slot = 0;
}

// Trigger and collision messages go to every component of the object, enabled or not, so that a
// disabled behaviour can wake up on a contact.
void Send(Object& target, Collider& other, bool trigger, ContactPhase phase) {
    for (size_t i = 0; i < target.componentCount(); ++i) {
        Component* c = target.GetComponentAt(i);
        if (!c) continue;
        if (trigger) {
            if (phase == ContactPhase::Enter)
                c->OnTriggerEnter(other);
            else
                c->OnTriggerExit(other);
        } else {
            if (phase == ContactPhase::Enter)
                c->OnCollisionEnter(other);
            else
                c->OnCollisionExit(other);
        }
    }
}

}  // namespace

PhysicsSystem::~PhysicsSystem() {
    // Components outliving the system (never the case inside a World) must not call back.
    for (Rigidbody* rb : m_bodies) {
        rb->m_system = nullptr;
        rb->m_body = {};
        rb->m_slot = 0;
        rb->m_colliders.clear();
    }
    for (Collider* c : m_colliders) {
        c->m_system = nullptr;
        c->m_collider = {};
        c->m_ownBody = {};
        c->m_slot = 0;
    }
    for (Joint* j : m_joints) {
        j->m_system = nullptr;
        j->m_joint = {};
        j->m_slot = 0;
    }
}

PhysicsSystem& PhysicsSystem::For(World& world) {
    if (auto* s = world.GetSystem<PhysicsSystem>()) return *s;
    return world.AddSystem<PhysicsSystem>();
}

void PhysicsSystem::Add(Rigidbody& rb) {
    AddTo(m_bodies, rb, rb.m_slot);
}
void PhysicsSystem::Remove(Rigidbody& rb) {
    RemoveFrom(m_bodies, rb.m_slot, [](Rigidbody& x) -> size_t& { return x.m_slot; });
}
void PhysicsSystem::Add(Collider& c) {
    AddTo(m_colliders, c, c.m_slot);
}
void PhysicsSystem::Remove(Collider& c) {
    RemoveFrom(m_colliders, c.m_slot, [](Collider& x) -> size_t& { return x.m_slot; });
}
void PhysicsSystem::Add(Joint& j) {
    AddTo(m_joints, j, j.m_slot);
}
void PhysicsSystem::Remove(Joint& j) {
    RemoveFrom(m_joints, j.m_slot, [](Joint& x) -> size_t& { return x.m_slot; });
}

Component* PhysicsSystem::Unpack(uint64_t userData) {
    const Handle h{uint32_t(userData >> 32), uint32_t(userData & 0xffffffffu)};
    return static_cast<Component*>(HandleTable::Resolve(h));
}

void PhysicsSystem::FixedStep(float fixedDeltaTime) {
    // Nothing below calls game code: the lists stay as they are until the hooks run at the end.
    m_stepping = true;
    // Index loops: making a body on demand may append to the body list.
    for (size_t i = 0; i < m_joints.size(); ++i) {
        Joint* j = m_joints[i];
        j->TryCreate();
        if (j->m_joint && m_world.IsValid(j->m_joint))
            m_world.SetJointBreakForce(j->m_joint, j->breakForce, j->breakTorque);
    }
    for (size_t i = 0; i < m_bodies.size(); ++i) m_bodies[i]->SyncIn();
    for (size_t i = 0; i < m_colliders.size(); ++i) m_colliders[i]->Sync();
    m_world.Step(fixedDeltaTime);
    for (size_t i = 0; i < m_bodies.size(); ++i) m_bodies[i]->SyncOut();
    m_stepping = false;
    Dispatch();
}

void PhysicsSystem::DeliverContact(Collider& self, Collider& other, bool trigger, ContactPhase phase) {
    Object& own = self.GetObject();
    Send(own, other, trigger, phase);
    // A collider on a child of a body also tells the body's object.
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->GetObject() != &own)
        Send(rb->GetObject(), other, trigger, phase);
}

void PhysicsSystem::Dispatch() {
    if (m_dispatching || m_stepping) return;
    m_dispatching = true;
    // Hooks may end more overlaps (disable, deactivate); those exits go out in the next round.
    for (int round = 0; round < 64; ++round) {
        m_world.DrainEvents(m_events);
        if (m_events.Empty()) break;
        for (const TriggerEvent& e : m_events.triggers) {
            auto* a = dynamic_cast<Collider*>(Unpack(e.triggerUserData));
            auto* b = dynamic_cast<Collider*>(Unpack(e.otherUserData));
            if (!a || !b) continue;  // a side freed without its OnDisable: nobody left to tell
            DeliverContact(*a, *b, true, e.phase);
            DeliverContact(*b, *a, true, e.phase);
        }
        for (const CollisionEvent& e : m_events.collisions) {
            auto* a = dynamic_cast<Collider*>(Unpack(e.userDataA));
            auto* b = dynamic_cast<Collider*>(Unpack(e.userDataB));
            if (!a || !b) continue;
            DeliverContact(*a, *b, false, e.phase);
            DeliverContact(*b, *a, false, e.phase);
        }
        for (const JointBreakEvent& e : m_events.jointBreaks) {
            auto* j = dynamic_cast<Joint*>(Unpack(e.userData));
            if (!j) continue;
            j->m_broken = true;
            Object& o = j->GetObject();
            for (size_t i = 0; i < o.componentCount(); ++i)
                if (Component* c = o.GetComponentAt(i)) c->OnJointBreak(e.force);
            // A broken joint is gone for good, as its component.
            o.GetWorld().Destroy(*j);
        }
    }
    m_dispatching = false;
}

uint32_t PhysicsSystem::DefaultRaycastLayers() {
    const int ignore = Layers::NameToLayer("IgnoreRaycast");
    return ignore >= 0 ? ~(1u << ignore) : kAllLayers;
}

void PhysicsSystem::FillResult(const RaycastHit& in, RaycastResult& out) {
    out.point = in.point;
    out.normal = in.normal;
    out.distance = in.distance;
    out.collider = dynamic_cast<Collider*>(Unpack(in.userData));
    out.rigidbody = out.collider ? out.collider->attachedRigidbody() : nullptr;
    out.triangleIndex = in.triangleIndex;
    out.hasTextureCoord = in.hasTexCoord;
    out.textureCoord = in.texCoord;
}

bool PhysicsSystem::Raycast(const Vec3& origin, const Vec3& direction, RaycastResult& hit, float maxDistance,
                            uint32_t layerMask, bool includeTriggers) {
    RaycastHit h;
    if (!m_world.Raycast(origin, direction, maxDistance, h, {layerMask, includeTriggers})) return false;
    FillResult(h, hit);
    return true;
}

void PhysicsSystem::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastResult>& hits,
                               float maxDistance, uint32_t layerMask, bool includeTriggers) {
    hits.clear();
    m_world.RaycastAll(origin, direction, maxDistance, m_hits, {layerMask, includeTriggers});
    for (const RaycastHit& h : m_hits) {
        RaycastResult r;
        FillResult(h, r);
        if (r.collider) hits.push_back(r);
    }
}

void PhysicsSystem::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                  uint32_t layerMask, bool includeTriggers) {
    out.clear();
    m_world.OverlapSphere(center, radius, m_overlaps, {layerMask, includeTriggers});
    for (ColliderId id : m_overlaps)
        if (auto* c = dynamic_cast<Collider*>(Unpack(m_world.GetColliderUserData(id)))) out.push_back(c);
}

}  // namespace slipway
