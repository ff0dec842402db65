#include "engine/physics/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

namespace slipway {

void SphereCollider::Reflect(ComponentBuilder<SphereCollider>& b) {
    SLIPWAY_FIELD(b, radius);
}

// The sign of the radius is ignored: -0.5 at scale (1, 3, 2) gives 1.5.
bool SphereCollider::BuildShape(const Vec3& scale, ShapeDesc& out) const {
    out = ShapeDesc::Sphere(std::fabs(radius) * std::max({scale.x, scale.y, scale.z}));
    return true;
}

}  // namespace slipway
