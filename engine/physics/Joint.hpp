#pragma once
// Joint: the base of the joint components. It links the Rigidbody on its object to connectedBody (or
// to the world when that is empty), holding their pose at the moment the joint is made. A joint whose
// force passes breakForce (or torque passes breakTorque) breaks: the object's components get
// OnJointBreak with the force, and the joint component is destroyed at the end of the frame.
#include <limits>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/JointDesc.hpp"

namespace slipway {

class PhysicsSystem;
class Rigidbody;

class Joint : public Component {
public:
    ~Joint() override;
    static void Reflect(ComponentBuilder<Joint>& b);

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0.0f};                                           // in the object's own (scaled) frame
    float breakForce = std::numeric_limits<float>::infinity();   // N
    float breakTorque = std::numeric_limits<float>::infinity();  // N·m
    bool enableCollision = false;

    void SetBreakForce(float force);
    void SetBreakTorque(float torque);
    // The joint's force in the last fixed step (N); 0 while it does not exist.
    float currentForce() const;
    JointId Id() const { return m_joint; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Sets the type and the type's own settings.
    virtual void Describe(JointDesc& d) const = 0;
    PhysicsSystem* System() const { return m_system; }

private:
    friend class PhysicsSystem;
    // Makes the world's joint once both bodies exist; called again each step until it does.
    void TryCreate();
    void Release();

    PhysicsSystem* m_system = nullptr;
    JointId m_joint;
    bool m_broken = false;
    bool m_reportedMissingBody = false;
    size_t m_slot = 0;
};

}  // namespace slipway
