#pragma once
// BoxCollider: a box of `size` (full edge lengths, in the object's frame) around `center`.
#include "engine/physics/Collider.hpp"

namespace slipway {

class BoxCollider : public Collider {
public:
    static void Reflect(ComponentBuilder<BoxCollider>& b);
    Vec3 size{1.0f};

protected:
    bool BuildShape(const Vec3& scale, ShapeDesc& out) const override;
};

}  // namespace slipway
