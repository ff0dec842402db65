#include "engine/physics/CapsuleCollider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"

namespace slipway {

void CapsuleCollider::Reflect(ComponentBuilder<CapsuleCollider>& b) {
    SLIPWAY_FIELD(b, radius);
    SLIPWAY_FIELD(b, height);
    SLIPWAY_FIELD(b, direction);
}

bool CapsuleCollider::BuildShape(const Vec3& scale, ShapeDesc& out) const {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        // The shape is checked every step; say so once per bad value.
        if (m_reportedDirection != direction)
            Log::Error("CapsuleCollider on '{}': direction {} is not 0 (x), 1 (y) or 2 (z); using y",
                       GetObject().name(), direction);
        m_reportedDirection = direction;
        axis = 1;
    }
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    out = ShapeDesc::Capsule(std::fabs(radius) * across, std::fabs(height) * along, Axis(axis));
    return true;
}

}  // namespace slipway
