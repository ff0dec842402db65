// PhysicsWorld: colliders (shapes, local poses, layers, triggers, contacts).
#include "engine/physics/PhysicsWorldImpl.hpp"

namespace slipway {

// --- Colliders ---------------------------------------------------------------------------------------

ColliderId PhysicsWorld::AddCollider(BodyId bodyId, const ColliderDesc& desc) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(bodyId);
    if (!b) return {};
    ShapeDesc shape = desc.shape;
    if (!CleanShape(shape)) return {};
    if (shape.type == ShapeType::Mesh && b->type == BodyType::Dynamic) {
        Log::Error("physics: mesh collider '{}' cannot go on a dynamic body; the collider is left out",
                   shape.mesh->Name());
        return {};
    }
    const ColliderId id = w.colliders.Allocate();
    ColliderRec& c = w.colliders[id.index];
    c.body = bodyId;
    c.shape = shape;
    c.localPosition = CleanPosition(desc.position, "collider");
    CleanRotation(desc.rotation, c.localRotation, "collider");
    c.layer = desc.layer;
    if (desc.layer >= LayerMatrix::kLayerCount) {
        Log::Error("physics: collider layer {} is not 0..31; using layer 0", desc.layer);
        c.layer = 0;
    }
    c.isTrigger = desc.isTrigger;
    if (c.isTrigger && shape.type == ShapeType::Mesh) {
        Log::Error("physics: mesh collider '{}' cannot be a trigger (a mesh has no inside); it is solid",
                   shape.mesh->Name());
        c.isTrigger = false;
    }
    c.enabled = desc.enabled;
    c.userData = desc.userData;
    c.shapeNative = MakeShape(shape);
    c.shapeNative->setUserPointer(&w);
    c.shapeNative->setUserIndex(int(id.index));
    w.Detach(bodyId.index);
    b->colliders.push_back(id.index);
    w.Attach(bodyId.index);
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    Impl& w = *m_impl;
    ColliderRec* c = w.Collider(id);
    if (!c) return;
    w.tracker.Drop(id, w.events);
    const uint32_t bi = c->body.index;
    BodyRec& b = w.bodies[bi];
    w.Detach(bi);
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), id.index), b.colliders.end());
    w.colliders.Free(id.index);
    w.Attach(bi);
}

bool PhysicsWorld::IsValid(ColliderId id) const {
    return m_impl->colliders.Find(id) != nullptr;
}

BodyId PhysicsWorld::GetColliderBody(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c ? c->body : BodyId{};
}

const ShapeDesc& PhysicsWorld::GetColliderShape(ColliderId id) const {
    static const ShapeDesc none;
    const ColliderRec* c = m_impl->Collider(id);
    return c ? c->shape : none;
}

void PhysicsWorld::SetColliderShape(ColliderId id, const ShapeDesc& desc) {
    Impl& w = *m_impl;
    ColliderRec* c = w.Collider(id);
    if (!c) return;
    ShapeDesc shape = desc;
    if (!CleanShape(shape)) return;
    const uint32_t bi = c->body.index;
    if (shape.type == ShapeType::Mesh && w.bodies[bi].type == BodyType::Dynamic) {
        Log::Error("physics: mesh collider '{}' cannot go on a dynamic body; the collider keeps its shape",
                   shape.mesh->Name());
        return;
    }
    if (shape.type == ShapeType::Mesh && c->isTrigger) {
        w.tracker.Drop(id, w.events);
        c->isTrigger = false;
    }
    w.Detach(bi);
    c->shape = shape;
    c->shapeNative = MakeShape(shape);
    c->shapeNative->setUserPointer(&w);
    c->shapeNative->setUserIndex(int(id.index));
    w.Attach(bi);
}

void PhysicsWorld::SetColliderLocalPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl& w = *m_impl;
    ColliderRec* c = w.Collider(id);
    if (!c) return;
    c->localPosition = CleanPosition(position, "collider");
    CleanRotation(rotation, c->localRotation, "collider");
    BodyRec& b = w.bodies[c->body.index];
    if (c->childIndex >= 0) {
        b.compound->updateChildTransform(c->childIndex, c->Local(), true);
        w.ApplyDynamics(b);
    }
    w.SyncSatellites(b);
    w.UpdateBounds(b);
}

glm::vec3 PhysicsWorld::GetColliderLocalPosition(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c ? c->localPosition : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::GetColliderLocalRotation(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c ? c->localRotation : glm::quat(1, 0, 0, 0);
}

glm::vec3 PhysicsWorld::GetColliderWorldPosition(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    if (!c) return glm::vec3(0.0f);
    return ToGlm(m_impl->bodies[c->body.index].rb->getWorldTransform() * ToBt(c->localPosition));
}

glm::quat PhysicsWorld::GetColliderWorldRotation(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    if (!c) return glm::quat(1, 0, 0, 0);
    return ToGlm(m_impl->bodies[c->body.index].rb->getWorldTransform().getRotation()) * c->localRotation;
}

void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
    Impl& w = *m_impl;
    ColliderRec* c = w.Collider(id);
    if (!c || c->enabled == enabled) return;
    if (!enabled) w.tracker.Drop(id, w.events);
    c->enabled = enabled;
    w.Rebuild(c->body.index);
}

void PhysicsWorld::SetColliderLayer(ColliderId id, uint32_t layer) {
    Impl& w = *m_impl;
    ColliderRec* c = w.Collider(id);
    if (!c) return;
    if (layer >= LayerMatrix::kLayerCount) {
        Log::Error("physics: collider layer {} is not 0..31; the collider stays on layer {}", layer,
                   c->layer);
        return;
    }
    if (c->layer == layer) return;
    w.tracker.Drop(id, w.events);
    c->layer = layer;
    w.Rebuild(c->body.index);
}

void PhysicsWorld::SetColliderTrigger(ColliderId id, bool isTrigger) {
    Impl& w = *m_impl;
    ColliderRec* c = w.Collider(id);
    if (!c || c->isTrigger == isTrigger) return;
    if (isTrigger && c->shape.type == ShapeType::Mesh) {
        Log::Error("physics: mesh collider '{}' cannot be a trigger (a mesh has no inside); it stays solid",
                   c->shape.mesh->Name());
        return;
    }
    w.tracker.Drop(id, w.events);
    c->isTrigger = isTrigger;
    w.Rebuild(c->body.index);
}

bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c && c->enabled;
}

uint32_t PhysicsWorld::GetColliderLayer(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c ? c->layer : 0;
}

bool PhysicsWorld::IsColliderTrigger(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c && c->isTrigger;
}

uint64_t PhysicsWorld::GetColliderUserData(ColliderId id) const {
    const ColliderRec* c = m_impl->Collider(id);
    return c ? c->userData : 0;
}

void PhysicsWorld::SetColliderUserData(ColliderId id, uint64_t userData) {
    if (ColliderRec* c = m_impl->Collider(id)) c->userData = userData;
}

bool PhysicsWorld::AreTouching(ColliderId a, ColliderId b) const {
    return m_impl->tracker.IsTouching(a, b);
}

}  // namespace slipway
