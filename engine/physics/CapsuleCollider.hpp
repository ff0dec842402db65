#pragma once
// CapsuleCollider: a capsule along `direction` (0 = x, 1 = y, 2 = z) of `height` end to end and
// `radius`, around `center`. The height follows the scale along its axis, the radius the larger of
// the other two.
#include "engine/physics/Collider.hpp"

namespace slipway {

class CapsuleCollider : public Collider {
public:
    static void Reflect(ComponentBuilder<CapsuleCollider>& b);
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

protected:
    bool BuildShape(const Vec3& scale, ShapeDesc& out) const override;

private:
    mutable int m_reportedDirection = 1;
};

}  // namespace slipway
