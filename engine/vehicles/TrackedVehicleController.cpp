/*
 * Runs one control pass per physics step: read the inputs, probe for ground, choose between
 * driving, swimming and doing nothing, then push the body with a force and a torque. Each push
 * starts from the gap between the wanted and the present velocity, capped by a limit and scaled by
 * the share of probes that touch, or by waterPropulsion when afloat. Velocities are not set
 * directly, so the physics simulation still combines these pushes with gravity and contacts.
 */
#include "engine/vehicles/TrackedVehicleController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RaycastResult.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace slipway {

namespace {
constexpr float kDegToRad = 0.017453292f;

// The change towards `wanted` that one step of at most `limit` per second allows.
float Towards(float current, float wanted, float limit, float dt) {
    // Dividing by dt asks for the whole gap in one step, so a small gap closes without overshoot:
    // from 3.98 to 4 at dt 0.02 gives 1. From 0 to 4 it would be 200, which a limit of 3 cuts to
    // 3. dt must not be zero.
    return std::clamp((wanted - current) / dt, -limit, limit);
}
}  // namespace

void TrackedVehicleController::Reflect(ComponentBuilder<TrackedVehicleController>& b) {
    SLIPWAY_FIELD(b, throttleAxis);
    SLIPWAY_FIELD(b, steeringAxis);
    SLIPWAY_FIELD(b, maxSpeed);
    SLIPWAY_FIELD(b, maxReverseSpeed);
    SLIPWAY_FIELD(b, maxTurnRate);
    SLIPWAY_FIELD(b, acceleration);
    SLIPWAY_FIELD(b, lateralGrip);
    SLIPWAY_FIELD(b, turnAcceleration);
    SLIPWAY_FIELD(b, trackHalfWidth);
    SLIPWAY_FIELD(b, trackHalfLength);
    SLIPWAY_FIELD(b, probeHeight);
    SLIPWAY_FIELD(b, groundProbe);
    SLIPWAY_FIELD(b, waterLevel);
    SLIPWAY_FIELD(b, waterPropulsion);
    SLIPWAY_FIELD(b, waterDrag);
    SLIPWAY_FIELD(b, trackFriction);
}

void TrackedVehicleController::Awake() {
    m_body = gameObject().GetComponent<Rigidbody>();
}

int TrackedVehicleController::CountGroundContacts() const {
    const Transform& t = transform();
    const Vec3 down = -t.up();
    int contacts = 0;
    for (float side : {-1.0f, 1.0f})
        for (float end : {-1.0f, 1.0f}) {
            const Vec3 foot =
                t.position() + t.right() * (side * trackHalfWidth) + t.forward() * (end * trackHalfLength);
            // Starting above the foot lets a probe find ground that the tracks have sunk into
            // slightly. With the defaults the ray is 0.3 + 0.15 = 0.45 m long.
            const Vec3 from = foot - down * probeHeight;
            m_hits.clear();
            Physics::RaycastAll(from, down, m_hits, probeHeight + groundProbe);
            // A ray may meet the vehicle's own hull before the ground, so own hits are passed over
            // and the search goes on. A hit without a rigidbody counts as ground, and one valid
            // hit settles the probe.
            for (const RaycastResult& h : m_hits)
                if (!h.rigidbody || h.rigidbody != m_body) {
                    ++contacts;
                    break;
                }
        }
    return contacts;
}

void TrackedVehicleController::FixedUpdate() {
    if (!m_body) m_body = gameObject().GetComponent<Rigidbody>();
    // The inputs are read before the early returns, so throttle() and steering() stay current even
    // without a body to drive.
    m_throttle = std::clamp(Input::GetAxis(throttleAxis), -1.0f, 1.0f);
    m_steering = std::clamp(Input::GetAxis(steeringAxis), -1.0f, 1.0f);
    if (!m_body || m_body->isKinematic) return;
    // Friction is set once per body id; a body that appears later or under a new id gets it again.
    if (m_body->Id() && !(m_body->Id() == m_frictionSetOn)) {
        PhysicsSystem::For(gameObject().GetWorld())
            .Simulation()
            .SetFriction(m_body->Id(), trackFriction, 0.0f);
        m_frictionSetOn = m_body->Id();
    }
    m_contacts = CountGroundContacts();
    // Any touching probe rules out swimming, so a vehicle wading with its tracks on the bottom
    // drives as on land.
    m_afloat = m_contacts == 0 && transform().position().y < waterLevel;
    const float dt = Time::deltaTime();
    if (dt <= 0.0f || (m_contacts == 0 && !m_afloat)) return;

    // How much of the tracks' authority applies: the share of probes on the ground, or the share afloat.
    const float grip = m_afloat ? waterPropulsion : float(m_contacts) / 4.0f;
    // On ground, partial contact weakens only the traction: with two of four probes touching, the
    // vehicle still aims for full speed but gains it at half the acceleration. Afloat the target
    // shrinks too, so full reverse with the defaults wants 2 × -1 × 0.4 = -0.8 m/s.
    const float reach = m_afloat ? waterPropulsion : 1.0f;
    const Transform& t = transform();
    const Vec3 up = t.up();
    // Forward and sideways along the vehicle's own plane, so a slope does not fight the tracks.
    const Vec3 fwd = t.forward();
    const Vec3 side = t.right();
    const Vec3 v = m_body->velocity();
    const float vForward = glm::dot(v, fwd);
    const float vSide = glm::dot(v, side);
    const float wantedSpeed = (m_throttle >= 0.0f ? maxSpeed : maxReverseSpeed) * m_throttle * reach;
    const float mass = m_body->mass;

    const float aForward = Towards(vForward, wantedSpeed, acceleration, dt) * grip;
    const float aSide = m_afloat ? 0.0f : Towards(vSide, 0.0f, lateralGrip, dt) * grip;
    Vec3 force = (fwd * aForward + side * aSide) * mass;
    // The part of the velocity along the vehicle's up axis is taken out first, so this drag does
    // not slow rising or sinking.
    if (m_afloat) force -= (v - up * glm::dot(v, up)) * (waterDrag * mass);
    m_body->AddForce(force);

    // Turning: towards the wanted rate about the vehicle's up axis (positive steering turns right).
    const float yawRate = glm::dot(m_body->angularVelocity(), up);
    const float wantedRate = m_steering * maxTurnRate * reach * kDegToRad;
    float alpha = Towards(yawRate, wantedRate, turnAcceleration * kDegToRad, dt) * grip;
    if (m_afloat) alpha -= yawRate * waterDrag;
    // Acceleration mode needs no mass or inertia factor, unlike the force above, which is
    // multiplied by the mass.
    m_body->AddTorque(up * alpha, ForceMode::Acceleration);
}

}  // namespace slipway
