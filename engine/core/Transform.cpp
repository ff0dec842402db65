#include "engine/core/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.hpp"

namespace slipway {

Transform* Transform::parent() const {
    Object* p = m_owner->parent();
    return p ? &p->transform() : nullptr;
}

// Descends even if already dirty, because each descendant's version must also change for those who
// sync on it.
void Transform::MarkDirty() {
    m_dirty = true;
    ++m_version;
    for (size_t i = 0; i < m_owner->childCount(); ++i) m_owner->GetChild(i)->transform().MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) {
    m_localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    m_localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    m_localScale = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (m_dirty) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (5,0,0), local (1,0,0) lands on (7,0,0).
        Mat4 local = glm::translate(Mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                     glm::scale(Mat4(1.0f), m_localScale);
        const Transform* p = parent();
        m_world = p ? p->localToWorldMatrix() * local : local;
        m_dirty = false;
    }
    return m_world;
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    Quat q = m_localRotation;
    // Built from the rotations alone, since scale in the matrix would distort a rotation extracted
    // from it.
    for (const Transform* p = parent(); p; p = p->parent()) q = p->m_localRotation * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (const Transform* p = parent(); p; p = p->parent()) s *= p->m_localScale;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    const Transform* par = parent();
    // The parent's matrix must be invertible, so no scale along its chain may be zero.
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    const Transform* par = parent();
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(const Vec3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
    const Quat r = math::FromEuler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(m_localRotation * r);
    else
        SetRotation(r * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
    const Quat r = math::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(m_localRotation * r);
    else
        SetRotation(r * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat r = math::AngleAxis(degrees, axis);
    // Half a turn about Y around (1,0,0) takes (3,0,0) to (-1,0,0): the offset (2,0,0) becomes
    // (-2,0,0).
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 f = target - position();
    // A target at our own position gives no direction, so the rotation stays as it is.
    if (glm::dot(f, f) < 1e-12f) return;
    f = glm::normalize(f);
    // Left-handed: right = up x forward.
    Vec3 r = glm::cross(worldUp, f);
    // Looking straight along worldUp makes the cross product vanish, so another axis stands in for
    // it.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(math::kForward, f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    SetRotation(glm::quat_cast(m));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1.0f));
}
Vec3 Transform::TransformDirection(const Vec3& local) const {
    return rotation() * local;
}
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}
Vec3 Transform::TransformVector(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 0.0f));
}

}  // namespace slipway
