// PhysicsWorld: bodies (creation, pose, mass, drag, freezing, velocities, forces).
#include "engine/physics/PhysicsWorldImpl.hpp"

namespace slipway {

// --- Bodies ------------------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Impl& w = *m_impl;
    const BodyId id = w.bodies.Allocate();
    BodyRec& b = w.bodies[id.index];
    b.type = desc.type;
    if (unsigned(desc.type) > unsigned(BodyType::Dynamic)) {
        Log::Error("physics: unknown body type {}; using static", int(desc.type));
        b.type = BodyType::Static;
    }
    b.mass = desc.mass;
    if (!Finite(desc.mass) || !(desc.mass > 0.0f)) {
        Log::Error("physics: body mass {} kg must be finite and > 0; using 1 kg", desc.mass);
        b.mass = 1.0f;
    }
    b.linearDrag = CleanNonNegative(desc.linearDrag, 0.0f, "body linear drag");
    b.angularDrag = CleanNonNegative(desc.angularDrag, 0.05f, "body angular drag");
    b.friction = CleanNonNegative(desc.friction, 0.6f, "body friction");
    b.restitution = CleanNonNegative(desc.restitution, 0.0f, "body restitution");
    b.useGravity = desc.useGravity;
    b.freezePosition = desc.freezePosition;
    b.freezeRotation = desc.freezeRotation;
    b.enabled = desc.enabled;
    b.userData = desc.userData;
    glm::quat rotation;
    CleanRotation(desc.rotation, rotation, "new body");
    const glm::vec3 position = CleanPosition(desc.position, "new body");

    b.compound = std::make_unique<btCompoundShape>(true, 2);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &w.emptyShape, btVector3(0, 0, 0));
    info.m_startWorldTransform = ToBt(position, rotation);
    b.rb = std::make_unique<btRigidBody>(info);
    w.TagObject(*b.rb, id.index, -1);
    w.Attach(id.index);
    if (b.type == BodyType::Dynamic) {
        if (Finite(desc.velocity)) b.rb->setLinearVelocity(ToBt(desc.velocity) * b.rb->getLinearFactor());
        if (Finite(desc.angularVelocity))
            b.rb->setAngularVelocity(ToBt(desc.angularVelocity) * b.rb->getAngularFactor());
    }
    return id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b) return;
    w.DropOverlaps(*b);
    while (!b->joints.empty()) {
        const uint32_t ji = b->joints.back();
        JointRec& j = w.joints[ji];
        j.collideConnected = true;  // no point re-filtering a body that is going away
        w.DestroyJoint(ji);
        b = w.bodies.Find(id);
    }
    w.Detach(id.index);
    for (uint32_t ci : b->colliders) w.colliders.Free(ci);
    b->colliders.clear();
    w.bodies.Free(id.index);
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return m_impl->bodies.Find(id) != nullptr;
}

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->type : BodyType::Static;
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b || b->type == type) return;
    if (type == BodyType::Dynamic) {
        for (uint32_t ci : b->colliders) {
            if (w.colliders[ci].shape.type == ShapeType::Mesh) {
                Log::Error("physics: a body with mesh collider '{}' cannot be dynamic; it stays {}",
                           w.colliders[ci].shape.mesh->Name(),
                           b->type == BodyType::Static ? "static" : "kinematic");
                return;
            }
        }
    }
    b->type = type;
    b->hasTarget = false;
    w.Rebuild(id.index);
}

void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b || b->enabled == enabled) return;
    if (!enabled) w.DropOverlaps(*b);
    b->enabled = enabled;
    b->hasTarget = false;
    w.Rebuild(id.index);
    for (uint32_t ji : b->joints) w.SyncJoint(ji);
}

bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b && b->enabled;
}

uint64_t PhysicsWorld::GetBodyUserData(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->userData : 0;
}

void PhysicsWorld::SetBodyUserData(BodyId id, uint64_t userData) {
    if (BodyRec* b = m_impl->Body(id)) b->userData = userData;
}

glm::vec3 PhysicsWorld::GetPosition(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? ToGlm(b->rb->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::GetRotation(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? ToGlm(b->rb->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

void PhysicsWorld::SetPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b) return;
    if (!Finite(position)) {
        Log::Error("physics: SetPose with a non-finite position ({}, {}, {}); the body stays where it is",
                   position.x, position.y, position.z);
        return;
    }
    glm::quat q;
    CleanRotation(rotation, q, "SetPose");
    const btTransform t = ToBt(position, q);
    b->rb->setWorldTransform(t);
    b->rb->setInterpolationWorldTransform(t);
    b->hasTarget = false;
    if (b->type == BodyType::Kinematic) {
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    b->rb->setInterpolationLinearVelocity(b->rb->getLinearVelocity());
    b->rb->setInterpolationAngularVelocity(b->rb->getAngularVelocity());
    w.SyncSatellites(*b);
    w.UpdateBounds(*b);
    Impl::Wake(*b);
}

void PhysicsWorld::MoveKinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b) return;
    if (b->type != BodyType::Kinematic) {
        SetPose(id, position, rotation);
        return;
    }
    if (!Finite(position)) {
        Log::Error(
            "physics: MoveKinematic with a non-finite position ({}, {}, {}); the body stays where it is",
            position.x, position.y, position.z);
        return;
    }
    glm::quat q;
    CleanRotation(rotation, q, "MoveKinematic");
    if (!b->hasTarget) w.kinematicMoves.push_back(id);
    b->hasTarget = true;
    b->target = ToBt(position, q);
}

float PhysicsWorld::GetMass(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b) return;
    if (!Finite(mass) || !(mass > 0.0f)) {
        Log::Error("physics: body mass {} kg must be finite and > 0; the mass stays {} kg", mass, b->mass);
        return;
    }
    b->mass = mass;
    w.ApplyDynamics(*b);
    Impl::Wake(*b);
}

void PhysicsWorld::SetDrag(BodyId id, float linearDrag, float angularDrag) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b) return;
    b->linearDrag = CleanNonNegative(linearDrag, b->linearDrag, "body linear drag");
    b->angularDrag = CleanNonNegative(angularDrag, b->angularDrag, "body angular drag");
    b->rb->setDamping(BulletDamping(b->linearDrag, w.dampingStep),
                      BulletDamping(b->angularDrag, w.dampingStep));
    Impl::Wake(*b);
}

float PhysicsWorld::GetLinearDrag(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->linearDrag : 0.0f;
}

float PhysicsWorld::GetAngularDrag(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->angularDrag : 0.0f;
}

void PhysicsWorld::SetGravityEnabled(BodyId id, bool enabled) {
    BodyRec* b = m_impl->Body(id);
    if (!b) return;
    b->useGravity = enabled;
    m_impl->ApplyGravity(*b);
    Impl::Wake(*b);
}

bool PhysicsWorld::IsGravityEnabled(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b && b->useGravity;
}

void PhysicsWorld::SetFreeze(BodyId id, const glm::bvec3& position, const glm::bvec3& rotation) {
    BodyRec* b = m_impl->Body(id);
    if (!b) return;
    b->freezePosition = position;
    b->freezeRotation = rotation;
    btRigidBody& rb = *b->rb;
    rb.setLinearFactor(btVector3(position.x ? 0 : 1, position.y ? 0 : 1, position.z ? 0 : 1));
    rb.setAngularFactor(btVector3(rotation.x ? 0 : 1, rotation.y ? 0 : 1, rotation.z ? 0 : 1));
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    Impl::Wake(*b);
}

glm::bvec3 PhysicsWorld::GetFreezePosition(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->freezePosition : glm::bvec3(false);
}

glm::bvec3 PhysicsWorld::GetFreezeRotation(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? b->freezeRotation : glm::bvec3(false);
}

void PhysicsWorld::SetFriction(BodyId id, float friction, float restitution) {
    Impl& w = *m_impl;
    BodyRec* b = w.Body(id);
    if (!b) return;
    b->friction = CleanNonNegative(friction, b->friction, "body friction");
    b->restitution = CleanNonNegative(restitution, b->restitution, "body restitution");
    b->rb->setFriction(b->friction);
    b->rb->setRestitution(b->restitution);
    for (uint32_t ci : b->colliders) {
        if (btCollisionObject* s = w.colliders[ci].satellite.get()) {
            s->setFriction(b->friction);
            s->setRestitution(b->restitution);
        }
    }
    Impl::Wake(*b);
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRec* b = m_impl->Body(id);
    return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::GetPointVelocity(BodyId id, const glm::vec3& worldPoint) const {
    const BodyRec* b = m_impl->Body(id);
    if (!b) return glm::vec3(0.0f);
    return ToGlm(b->rb->getVelocityInLocalPoint(ToBt(worldPoint) - b->rb->getWorldTransform().getOrigin()));
}

void PhysicsWorld::SetVelocity(BodyId id, const glm::vec3& velocity) {
    BodyRec* b = m_impl->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    if (!Finite(velocity)) {
        Log::Error("physics: SetVelocity with a non-finite velocity; ignored");
        return;
    }
    b->rb->setLinearVelocity(ToBt(velocity) * b->rb->getLinearFactor());
    Impl::Wake(*b);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& angularVelocity) {
    BodyRec* b = m_impl->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    if (!Finite(angularVelocity)) {
        Log::Error("physics: SetAngularVelocity with a non-finite angular velocity; ignored");
        return;
    }
    b->rb->setAngularVelocity(ToBt(angularVelocity) * b->rb->getAngularFactor());
    Impl::Wake(*b);
}

void PhysicsWorld::AddForce(BodyId id, const glm::vec3& force, ForceMode mode) {
    BodyRec* b = m_impl->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    if (!Finite(force)) {
        Log::Error("physics: AddForce with a non-finite vector; ignored");
        return;
    }
    Impl::Wake(*b);
    btRigidBody& rb = *b->rb;
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(ToBt(force * b->mass));
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(ToBt(force * b->mass));
            break;
    }
}

void PhysicsWorld::AddForceAtPosition(BodyId id, const glm::vec3& force, const glm::vec3& worldPoint,
                                      ForceMode mode) {
    BodyRec* b = m_impl->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    if (!Finite(force) || !Finite(worldPoint)) {
        Log::Error("physics: AddForceAtPosition with a non-finite vector; ignored");
        return;
    }
    Impl::Wake(*b);
    btRigidBody& rb = *b->rb;
    const btVector3 rel = ToBt(worldPoint) - rb.getWorldTransform().getOrigin();
    const bool scaled = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    const btVector3 f = ToBt(scaled ? force * b->mass : force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        rb.applyForce(f, rel);
    else
        rb.applyImpulse(f, rel);
}

void PhysicsWorld::AddTorque(BodyId id, const glm::vec3& torque, ForceMode mode) {
    BodyRec* b = m_impl->Body(id);
    if (!b || b->type != BodyType::Dynamic) return;
    if (!Finite(torque)) {
        Log::Error("physics: AddTorque with a non-finite vector; ignored");
        return;
    }
    Impl::Wake(*b);
    btRigidBody& rb = *b->rb;
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            b->pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(torque) * rb.getAngularFactor());
            break;
    }
}

}  // namespace slipway
