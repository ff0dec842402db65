#pragma once
// Transform: position, rotation and scale of a scene object, local to its parent, with world-space
// views. Y up, Z forward, left-handed; Euler angles apply Z, then X, then Y and read back in [0, 360).
#include "engine/core/MathUtil.hpp"

namespace slipway {

class Object;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(Object& owner) : m_owner(&owner) {}

    Object& GetObject() const { return *m_owner; }
    Transform* parent() const;

    const Vec3& localPosition() const { return m_localPosition; }
    const Quat& localRotation() const { return m_localRotation; }
    const Vec3& localScale() const { return m_localScale; }
    Vec3 localEulerAngles() const { return math::ToEuler(m_localRotation); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::FromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    // Moves by a distance in world units along axes of `relativeTo`; scale does not stretch it.
    void Translate(const Vec3& delta, Space relativeTo = Space::Self);
    // Turns by Euler degrees about the object's own axes or the world's.
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = math::kUp);

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;  // rotation only
    Vec3 InverseTransformDirection(const Vec3& world) const;
    Vec3 TransformVector(const Vec3& local) const;  // rotation and scale
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    // Bumped whenever the world pose may have changed (renderers and physics sync on it).
    uint32_t Version() const { return m_version; }

private:
    friend class Object;
    friend class World;
    void MarkDirty();

    Object* m_owner;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1, 0, 0, 0};
    Vec3 m_localScale{1.0f};
    mutable Mat4 m_world{1.0f};
    mutable bool m_dirty = true;
    uint32_t m_version = 0;
};

}  // namespace slipway
