#include "engine/physics/BoxCollider.hpp"

namespace slipway {

void BoxCollider::Reflect(ComponentBuilder<BoxCollider>& b) {
    SLIPWAY_FIELD(b, size);
}

bool BoxCollider::BuildShape(const Vec3& scale, ShapeDesc& out) const {
    // A negative size edge counts as positive, but scale keeps its sign: size -2 at scale 3 gives
    // 3.
    out = ShapeDesc::Box(glm::abs(size) * scale * 0.5f);
    return true;
}

}  // namespace slipway
