#include "engine/physics/Joint.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace slipway {

void Joint::Reflect(ComponentBuilder<Joint>& b) {
    SLIPWAY_FIELD(b, connectedBody);
    SLIPWAY_FIELD(b, anchor);
    SLIPWAY_FIELD(b, breakForce);
    SLIPWAY_FIELD(b, breakTorque);
    SLIPWAY_FIELD(b, enableCollision);
}

Joint::~Joint() {
    if (m_system) {
        Release();
        m_system->Remove(*this);
    }
}

void Joint::OnEnable() {
    m_system = &PhysicsSystem::For(GetWorld());
    m_system->Add(*this);
    TryCreate();
}

void Joint::OnDisable() {
    if (!m_system) return;
    Release();
    m_system->Remove(*this);
    m_system = nullptr;
}

void Joint::SetBreakForce(float force) {
    breakForce = force;
    if (m_system && m_joint && m_system->Simulation().IsValid(m_joint))
        m_system->Simulation().SetJointBreakForce(m_joint, breakForce, breakTorque);
}

void Joint::SetBreakTorque(float torque) {
    breakTorque = torque;
    // SetBreakForce sends both limits together, so the new torque goes along with the unchanged
    // force.
    SetBreakForce(breakForce);
}

float Joint::currentForce() const {
    if (!m_system || !m_joint || !m_system->Simulation().IsValid(m_joint)) return 0.0f;
    return m_system->Simulation().GetJointForce(m_joint);
}

void Joint::TryCreate() {
    if (m_broken || !m_system) return;
    PhysicsWorld& w = m_system->Simulation();
    if (m_joint && w.IsValid(m_joint)) return;
    m_joint = {};  // its body went away with the joint; make it again
    Rigidbody* own = GetObject().GetComponent<Rigidbody>();
    if (!own || own->m_dead) {
        if (!m_reportedMissingBody)
            Log::Error("{} on '{}' needs a Rigidbody on the same object; it holds nothing", TypeName(),
                       GetObject().name());
        m_reportedMissingBody = true;
        return;
    }
    Rigidbody* other = connectedBody.Get();
    if (other == own) {
        if (!m_reportedMissingBody)
            Log::Error("{} on '{}' is connected to its own Rigidbody; it holds nothing", TypeName(),
                       GetObject().name());
        m_reportedMissingBody = true;
        return;
    }
    // A connected body that is not in the scene yet (inactive) is waited for.
    if (other && (other->m_dead || !other->GetObject().activeInHierarchy())) return;
    own->EnsureBody();
    if (other) other->EnsureBody();

    JointDesc d;
    Describe(d);
    d.bodyA = own->m_body;
    d.bodyB = other ? other->m_body : BodyId{};
    d.anchor = anchor * transform().lossyScale();
    d.breakForce = breakForce;
    d.breakTorque = breakTorque;
    d.collideConnected = enableCollision;
    d.userData = PhysicsSystem::Pack(*this);
    m_joint = w.CreateJoint(d);
}

void Joint::Release() {
    if (m_system && m_joint && m_system->Simulation().IsValid(m_joint))
        m_system->Simulation().DestroyJoint(m_joint);
    m_joint = {};
}

}  // namespace slipway
