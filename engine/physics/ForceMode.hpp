#pragma once
// How AddForce and AddTorque interpret their vector: a force applied over the coming step, or an
// instant change; scaled by the body's mass (or inertia) or not.
#include <cstdint>

namespace slipway {

enum class ForceMode : uint8_t {
    Force,           // newtons (torque: N·m), over the next step; a heavier body accelerates less
    Acceleration,    // m/s² (rad/s²), over the next step; mass does not matter
    Impulse,         // N·s (N·m·s), at once
    VelocityChange,  // m/s (rad/s), at once; mass does not matter
};

}  // namespace slipway
