#pragma once
// SphereCollider: a ball of `radius` around `center`, scaled by the object's largest scale axis.
#include "engine/physics/Collider.hpp"

namespace slipway {

class SphereCollider : public Collider {
public:
    static void Reflect(ComponentBuilder<SphereCollider>& b);
    float radius = 0.5f;

protected:
    bool BuildShape(const Vec3& scale, ShapeDesc& out) const override;
};

}  // namespace slipway
