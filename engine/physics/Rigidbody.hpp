#pragma once
// Rigidbody: makes its object a simulated body. The colliders on the object and below it (down to the
// next Rigidbody) form its shape. Dynamic bodies move their transform; kinematic ones follow it,
// pushing what is in their way.
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/ForceMode.hpp"
#include "engine/physics/PhysicsIds.hpp"

namespace slipway {

class Collider;
class PhysicsSystem;

// Freezing flags for Rigidbody::constraints, per world axis.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;
    static void Reflect(ComponentBuilder<Rigidbody>& b);

    // Designer fields. Game code may also write them directly; changes apply at the next fixed step.
    float mass = 1.0f;          // kg
    float drag = 0.0f;          // linear, per second
    float angularDrag = 0.05f;  // per second
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = kFreezeNone;  // RigidbodyConstraints flags

    void SetMass(float kg) { mass = kg; }
    void SetIsKinematic(bool on) { isKinematic = on; }
    void SetUseGravity(bool on) { useGravity = on; }
    void SetConstraints(int flags) { constraints = flags; }

    // The simulated state (what the body does, not what was last written to the transform).
    Vec3 position() const;
    Quat rotation() const;
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // rad/s
    void SetAngularVelocity(const Vec3& w);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // Forces act during the next fixed step (see ForceMode); a heavier body accelerates less.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there during the next step, pushing what is in the way. Dynamic: teleports.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    // The physics world's body (null while the component has never been enabled).
    BodyId Id() const { return m_body; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Collider;
    friend class Joint;
    friend class PhysicsSystem;

    void EnsureBody();
    void ReleaseBody();
    void SyncIn();   // game-side changes to the body
    void SyncOut();  // a dynamic body's pose to the transform

    PhysicsSystem* m_system = nullptr;
    BodyId m_body;
    bool m_dead = false;  // OnDestroy ran: colliders look past it
    uint32_t m_seenVersion = 0;
    float m_appliedMass = 1.0f, m_appliedDrag = 0.0f, m_appliedAngularDrag = 0.05f;
    bool m_appliedGravity = true, m_appliedKinematic = false;
    int m_appliedConstraints = kFreezeNone;
    bool m_hasMove = false;
    Vec3 m_movePosition{0.0f};
    Quat m_moveRotation{1, 0, 0, 0};
    std::vector<Collider*> m_colliders;  // attached to this body
    size_t m_slot = 0;
};

}  // namespace slipway
