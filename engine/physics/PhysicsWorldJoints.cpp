// PhysicsWorld: joints (fixed and hinge, breaking, motors and limits).
#include "engine/physics/PhysicsWorldImpl.hpp"

namespace slipway {

// --- Joints ------------------------------------------------------------------------------------------

JointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
    Impl& w = *m_impl;
    BodyRec* a = w.bodies.Find(desc.bodyA);
    if (!a) {
        Log::Error("physics: joint without a valid first body; the joint is left out");
        return {};
    }
    BodyRec* b = nullptr;
    if (desc.bodyB) {
        b = w.bodies.Find(desc.bodyB);
        if (!b) {
            Log::Error("physics: joint's connected body no longer exists; the joint is left out");
            return {};
        }
        if (desc.bodyB == desc.bodyA) {
            Log::Error("physics: a joint cannot connect a body to itself; the joint is left out");
            return {};
        }
    }
    const glm::vec3 anchor = CleanPosition(desc.anchor, "joint anchor");
    glm::vec3 axis = desc.axis;
    if (!Finite(axis) || !(glm::length(axis) > 1e-6f)) {
        Log::Error("physics: hinge axis ({}, {}, {}) has no direction; using x", axis.x, axis.y, axis.z);
        axis = glm::vec3(1, 0, 0);
    }
    axis = glm::normalize(axis);

    btRigidBody& rbA = *a->rb;
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    // The joint frame: at the anchor; for a hinge its Z runs along the axis (Bullet's hinge axis).
    btTransform frameA;
    frameA.setIdentity();
    frameA.setOrigin(ToBt(anchor));
    if (desc.type == JointType::Hinge) {
        const btVector3 z = ToBt(axis);
        btVector3 x, y;
        btPlaneSpace1(z, x, y);  // y = z × x: a proper rotation
        frameA.setBasis(btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()));
    }
    const btTransform bodyB = b ? rbB.getWorldTransform() : btTransform::getIdentity();
    const btTransform frameB = bodyB.inverse() * rbA.getWorldTransform() * frameA;

    std::unique_ptr<btTypedConstraint> constraint;
    if (desc.type == JointType::Hinge) {
        // With frame B as reference, Bullet's hinge angle and motor speed are those of A relative to B
        // about +axis: for a body hinged to the world, its own turn.
        auto hinge = std::make_unique<btHingeConstraint>(rbA, rbB, frameA, frameB, false);
        if (desc.useLimits) hinge->setLimit(desc.lowerAngle, desc.upperAngle);
        constraint = std::move(hinge);
    } else {
        constraint = std::make_unique<btFixedConstraint>(rbA, rbB, frameA, frameB);
    }

    const JointId id = w.joints.Allocate();
    JointRec& j = w.joints[id.index];
    j.type = desc.type;
    j.a = desc.bodyA;
    j.b = desc.bodyB;
    j.anchor = anchor;
    j.breakForce = std::isnan(desc.breakForce) ? std::numeric_limits<float>::infinity() : desc.breakForce;
    j.breakTorque = std::isnan(desc.breakTorque) ? std::numeric_limits<float>::infinity() : desc.breakTorque;
    j.collideConnected = desc.collideConnected;
    j.useMotor = desc.useMotor && desc.type == JointType::Hinge;
    j.motorSpeed = desc.motorSpeed;
    j.motorMaxTorque = CleanNonNegative(desc.motorMaxTorque, 0.0f, "hinge motor torque");
    j.userData = desc.userData;
    j.constraint = std::move(constraint);
    j.feedback = std::make_unique<btJointFeedback>();
    j.feedback->m_appliedForceBodyA.setZero();
    j.feedback->m_appliedForceBodyB.setZero();
    j.feedback->m_appliedTorqueBodyA.setZero();
    j.feedback->m_appliedTorqueBodyB.setZero();
    // Breaking is judged on the total force after each step (see CheckJoints), not by Bullet's
    // per-row impulse threshold, which mixes torques with forces and under-reads diagonal loads.
    j.constraint->setJointFeedback(j.feedback.get());
    j.constraint->enableFeedback(true);
    j.constraint->setOverrideNumSolverIterations(kJointSolverIterations);

    a->joints.push_back(id.index);
    if (b) b->joints.push_back(id.index);
    w.ApplySleeping(*a);  // jointed bodies stay awake
    if (b) w.ApplySleeping(*b);
    w.SyncJoint(id.index);
    // Broadphase pairs are filtered once, when made: rebuild so the two bodies' pair goes away.
    if (b && !j.collideConnected) w.Rebuild(desc.bodyA.index);
    return id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
    if (!m_impl->Joint(id)) return;
    m_impl->DestroyJoint(id.index);
}

bool PhysicsWorld::IsValid(JointId id) const {
    return m_impl->joints.Find(id) != nullptr;
}

bool PhysicsWorld::IsJointBroken(JointId id) const {
    const JointRec* j = m_impl->Joint(id);
    return j && j->broken;
}

float PhysicsWorld::GetJointForce(JointId id) const {
    const JointRec* j = m_impl->Joint(id);
    return j ? j->lastForce : 0.0f;
}

float PhysicsWorld::GetJointTorque(JointId id) const {
    const JointRec* j = m_impl->Joint(id);
    return j ? j->lastTorque : 0.0f;
}

float PhysicsWorld::GetHingeAngle(JointId id) const {
    const JointRec* j = m_impl->Joint(id);
    if (!j || j->type != JointType::Hinge) return 0.0f;
    return static_cast<btHingeConstraint*>(j->constraint.get())->getHingeAngle();
}

void PhysicsWorld::SetJointBreakForce(JointId id, float breakForce, float breakTorque) {
    JointRec* j = m_impl->Joint(id);
    if (!j) return;
    j->breakForce = std::isnan(breakForce) ? std::numeric_limits<float>::infinity() : breakForce;
    j->breakTorque = std::isnan(breakTorque) ? std::numeric_limits<float>::infinity() : breakTorque;
}

void PhysicsWorld::SetHingeMotor(JointId id, bool enabled, float speed, float maxTorque) {
    JointRec* j = m_impl->Joint(id);
    if (!j || j->type != JointType::Hinge) return;
    j->useMotor = enabled;
    j->motorSpeed = Finite(speed) ? speed : 0.0f;
    j->motorMaxTorque = CleanNonNegative(maxTorque, 0.0f, "hinge motor torque");
    if (!enabled) static_cast<btHingeConstraint*>(j->constraint.get())->enableMotor(false);
}

void PhysicsWorld::SetHingeLimits(JointId id, bool enabled, float lowerAngle, float upperAngle) {
    JointRec* j = m_impl->Joint(id);
    if (!j || j->type != JointType::Hinge) return;
    auto* hinge = static_cast<btHingeConstraint*>(j->constraint.get());
    // Bullet reads lower > upper as "no limit".
    if (enabled)
        hinge->setLimit(lowerAngle, upperAngle);
    else
        hinge->setLimit(1.0f, -1.0f);
}

uint64_t PhysicsWorld::GetJointUserData(JointId id) const {
    const JointRec* j = m_impl->Joint(id);
    return j ? j->userData : 0;
}

}  // namespace slipway
