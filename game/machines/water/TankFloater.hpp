#pragma once
// TankFloater: keeps a vehicle with a rigid body afloat. Every physics step it lifts the vehicle at a
// point of its own frame, the harder the deeper that point is below `floatHeight` above the water, damped
// by the vertical speed; every frame it rocks that point fore and aft between two limits (a fixed step
// per frame, so the vehicle pitches slowly) and pushes the vehicle along the water's up direction.
// Forces are plain forces, not scaled by the body's mass: a heavier vehicle floats lower.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/MathUtil.hpp"
#include "engine/core/Ref.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway {
class Rigidbody;
}

namespace slipway::game {

class TankFloater : public Behaviour {
public:
    // World height of the water surface.
    float waterLevel = 0.0f;
    // Height above the water at which the lift vanishes; it grows linearly below. Must be above 0.
    float floatHeight = 0.0f;
    // Where the lift acts, in the vehicle's own frame (turned with it, not scaled); z rocks.
    Vec3 buoyancyCentreOffset{0.0f};
    // The vertical speed times this is taken off the lift factor.
    float bounceDamp = 0.0f;
    float minBuoyancyCentreOffset = -0.25f;
    float maxBuoyancyCentreOffset = 0.0f;
    // Rocking direction: -1, 0 or +1.
    float direction = 0.0f;
    // Newtons along the water's up direction, every frame.
    float floatingSpeed = 10.0f;
    // The vehicle's body, taken each time the component is enabled.
    Ref<Rigidbody> _rigidbody;
    // The water surface; only its up direction is used.
    Ref<Object> Water;

    // The lift factor for a lift point at `height` moving up at `verticalSpeed` (0 or less: no lift).
    float LiftFactor(float height, float verticalSpeed) const;
    // One frame of rocking.
    void Rock();

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

    static void Reflect(ComponentBuilder<TankFloater>& b);

private:
    bool m_warned = false;
};

}  // namespace slipway::game
