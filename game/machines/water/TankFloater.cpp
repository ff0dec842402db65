/*
 * Applies buoyancy to a rigid body in two rhythms. Update moves the lift point's z and pushes
 * along the water's up direction, while FixedUpdate reads that same point, turns it into world
 * space and applies the lift there. The body is looked up in OnEnable; without it both forces are
 * skipped, though the rocking goes on.
 */
#include "game/machines/water/TankFloater.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace slipway::game {

namespace {
constexpr float kRockStep = 0.001f;
}

void TankFloater::Reflect(ComponentBuilder<TankFloater>& b) {
    SLIPWAY_FIELD(b, waterLevel);
    SLIPWAY_FIELD(b, floatHeight);
    SLIPWAY_FIELD(b, buoyancyCentreOffset);
    SLIPWAY_FIELD(b, bounceDamp);
    SLIPWAY_FIELD(b, minBuoyancyCentreOffset);
    SLIPWAY_FIELD(b, maxBuoyancyCentreOffset);
    SLIPWAY_FIELD(b, direction);
    SLIPWAY_FIELD(b, floatingSpeed);
    SLIPWAY_FIELD(b, Water);
}

void TankFloater::OnEnable() {
    _rigidbody = gameObject().GetComponent<Rigidbody>();
    if (!_rigidbody && !m_warned) {
        Log::Error("TankFloater on '{}': the object has no Rigidbody; it cannot float", gameObject().name());
        m_warned = true;
    }
}

float TankFloater::LiftFactor(float height, float verticalSpeed) const {
    // The factor is 1 at the water level, 0 at floatHeight above it and more than 1 below the
    // surface. With waterLevel 0 and floatHeight 2, a height of 1 gives 0.5 and a height of -1
    // gives 1.5.
    const float f = 1.0f - (height - waterLevel) / floatHeight;
    if (f <= 0.0f) return 0.0f;
    // With a positive bounceDamp a fast rise can turn the result negative, and FixedUpdate then
    // pushes the point down; sinking raises the result.
    return f - verticalSpeed * bounceDamp;
}

void TankFloater::Rock() {
    float z = buoyancyCentreOffset.z;
    // At a limit the direction turns and z steps back inward in the same frame. With the default
    // limits and z at 0, the first frame sets the direction to -1 and z to -0.001.
    if (z >= maxBuoyancyCentreOffset) {
        direction = -1.0f;
        z -= kRockStep;
    } else if (z <= minBuoyancyCentreOffset) {
        direction = 1.0f;
        z += kRockStep;
    } else {
        z += direction * kRockStep;
    }
    buoyancyCentreOffset.z = z;
}

void TankFloater::Update() {
    Rock();
    Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    // Without a water object the surface is taken as level.
    const Object* water = Water.Get();
    const Vec3 up = water ? water->transform().up() : math::kUp;
    body->AddForce(up * floatingSpeed);
}

void TankFloater::FixedUpdate() {
    Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    if (floatHeight <= 0.0f) {
        // A zero height would divide by zero: no lift at all until the content sets one.
        if (!m_warned)
            Log::Error("TankFloater on '{}': floatHeight is {} but must be above 0; the vehicle gets no lift",
                       gameObject().name(), floatHeight);
        m_warned = true;
        return;
    }
    const Transform& t = transform();
    const Vec3 point = t.position() + t.rotation() * buoyancyCentreOffset;
    const float f = LiftFactor(point.y, body->velocity().y);
    // Negated gravity points up, and applying it away from the centre of mass also turns the body,
    // which is how the rocking point pitches the vehicle.
    if (f != 0.0f) body->AddForceAtPosition(-Physics::gravity() * f, point);
}

}  // namespace slipway::game
