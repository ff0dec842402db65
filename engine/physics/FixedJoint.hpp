#pragma once
// FixedJoint: holds its Rigidbody rigidly to the connected body (or to the world).
#include "engine/physics/Joint.hpp"

namespace slipway {

class FixedJoint : public Joint {
public:
    static void Reflect(ComponentBuilder<FixedJoint>&) {}

protected:
    void Describe(JointDesc& d) const override { d.type = JointType::Fixed; }
};

}  // namespace slipway
