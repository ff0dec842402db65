#pragma once
// Collider: the base of the shape components (box, sphere, capsule, mesh). A collider belongs to the
// nearest Rigidbody on its object or an ancestor, or else stands alone as a static collider that
// follows its object. Its layer is its object's; its size follows the object's scale.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/ColliderDesc.hpp"
#include "engine/physics/PhysicsIds.hpp"

namespace slipway {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;
    static void Reflect(ComponentBuilder<Collider>& b);

    // Designer fields; changes are picked up at the next fixed step.
    bool isTrigger = false;
    Vec3 center{0.0f};  // in the object's own (scaled) frame

    void SetIsTrigger(bool on) { isTrigger = on; }
    // The Rigidbody this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The physics world's collider; null while disabled or when the shape could not be built.
    ColliderId Id() const { return m_collider; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape for the object's current (absolute) lossy scale. False: nothing can be built yet.
    virtual bool BuildShape(const Vec3& scale, ShapeDesc& out) const = 0;
    // Rebuilds the world's collider now (a mesh was assigned, say).
    void Rebuild();

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    void Attach();
    // Removes the world's collider (its overlaps exit) and the static body it stood on.
    void Detach();
    // Brings the world's collider up to date with the component and its transform.
    void Sync();
    Rigidbody* FindRigidbody() const;
    void LocalPose(Vec3& position, Quat& rotation) const;

    PhysicsSystem* m_system = nullptr;
    ColliderId m_collider;
    BodyId m_ownBody;  // the static body of a collider without a Rigidbody
    Ref<Rigidbody> m_rigidbody;
    bool m_live = false;
    uint32_t m_seenVersion = 0;
    uint64_t m_seenEpoch = ~uint64_t(0);  // the world's structure when the body was last looked for
    int m_appliedLayer = 0;
    bool m_appliedTrigger = false;
    Vec3 m_scale{1.0f};
    Vec3 m_appliedCenter{0.0f};
    Vec3 m_appliedPosition{0.0f};
    Quat m_appliedRotation{1, 0, 0, 0};
    ShapeDesc m_appliedShape;
    size_t m_slot = 0;  // index + 1 in the system's list
};

}  // namespace slipway
