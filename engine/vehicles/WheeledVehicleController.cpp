/*
 * Turns the driver inputs into forces on a Rigidbody, then poses the wheel objects from the
 * result. CaptureWheels records rest poses in m_state, index for index with the wheel list;
 * FixedUpdate casts a ray per wheel, applies suspension and tyre forces, and leaves compression,
 * steering angle and spin in that state; LateUpdate reads it to place the visuals. The capture has
 * to come first, and compression carries over between steps because the damper works from its
 * change.
 */
#include "engine/vehicles/WheeledVehicleController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/physics/RaycastResult.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace slipway {

namespace {

// std::clamp hands a NaN back unchanged, so inputs pass through here first; infinity also becomes
// 0 rather than full input.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// A designer value that must be positive: the default when it is not.
float Positive(float v, float fallback) {
    return std::isfinite(v) && v > 0.0f ? v : fallback;
}

}  // namespace

void VehicleWheel::Reflect(TypeBuilder<VehicleWheel>& b) {
    SLIPWAY_FIELD(b, wheel);
    SLIPWAY_FIELD(b, steer);
    SLIPWAY_FIELD(b, drive);
    SLIPWAY_FIELD(b, handbrake);
}

void WheeledVehicleController::Reflect(ComponentBuilder<WheeledVehicleController>& b) {
    SLIPWAY_FIELD(b, wheels);
    SLIPWAY_FIELD(b, wheelRadius);
    SLIPWAY_FIELD(b, suspensionTravel);
    SLIPWAY_FIELD(b, suspensionStiffness);
    SLIPWAY_FIELD(b, suspensionDamping);
    SLIPWAY_FIELD(b, maxSteerAngle);
    SLIPWAY_FIELD(b, motorForce);
    SLIPWAY_FIELD(b, brakeForce);
    SLIPWAY_FIELD(b, handbrakeForce);
    SLIPWAY_FIELD(b, rollingResistance);
    SLIPWAY_FIELD(b, maxForwardSpeed);
    SLIPWAY_FIELD(b, maxReverseSpeed);
    SLIPWAY_FIELD(b, tyreFriction);
    SLIPWAY_FIELD(b, lateralGrip);
    SLIPWAY_FIELD(b, rollStability);
    SLIPWAY_FIELD(b, steerInput);
    SLIPWAY_FIELD(b, throttleInput);
    SLIPWAY_FIELD(b, brakeInput);
    SLIPWAY_FIELD(b, handbrakeInput);
}

void WheeledVehicleController::Awake() {
    CaptureWheels();
}

// Rest poses are stored relative to the root, so they hold wherever the vehicle stands. A wheel
// without an object keeps a default state, so that m_state still lines up with the wheel list.
void WheeledVehicleController::CaptureWheels() {
    // Taken again when the wheel list was changed after the first capture (by code building the vehicle).
    if (m_captured && m_state.size() == wheels.size()) return;
    m_captured = true;
    const Transform& root = transform();
    const Quat inverse = glm::inverse(root.rotation());
    m_state.assign(wheels.size(), WheelState{});
    for (size_t i = 0; i < wheels.size(); ++i) {
        const Object* w = wheels[i].wheel.Get();
        if (!w) {
            Log::Error("WheeledVehicleController on '{}': wheel {} has no object; it carries nothing",
                       gameObject().name(), i);
            continue;
        }
        m_state[i].rest = root.InverseTransformPoint(w->transform().position());
        m_state[i].restRotation = inverse * w->transform().rotation();
    }
    if (!gameObject().GetComponent<Rigidbody>())
        Log::Error("WheeledVehicleController on '{}': no Rigidbody on the object; the vehicle cannot move",
                   gameObject().name());
}

Rigidbody* WheeledVehicleController::Body() {
    return gameObject().GetComponent<Rigidbody>();
}

void WheeledVehicleController::FixedUpdate() {
    // Keeps m_state as long as the wheel list, which the unchecked indexing below relies on.
    CaptureWheels();
    Rigidbody* body = Body();
    if (!body || body->isKinematic || !body->Id()) return;
    const float dt = Time::deltaTime();
    // The damper and the braking cap both divide by dt.
    if (!(dt > 0.0f)) return;

    const float radius = Positive(wheelRadius, 0.45f);
    const float travel = Positive(suspensionTravel, 0.3f);
    const float steer = std::clamp(Finite(steerInput), -1.0f, 1.0f);
    const float throttle = std::clamp(Finite(throttleInput), -1.0f, 1.0f);
    const float brake = std::clamp(Finite(brakeInput), 0.0f, 1.0f);
    const float handbrake = std::clamp(Finite(handbrakeInput), 0.0f, 1.0f);

    // Forces given for the whole vehicle are split by these counts, which leave out wheels without
    // an object.
    int driven = 0, braked = 0, present = 0;
    for (size_t i = 0; i < wheels.size(); ++i) {
        if (!wheels[i].wheel) continue;
        ++present;
        driven += wheels[i].drive ? 1 : 0;
        braked += wheels[i].handbrake ? 1 : 0;
    }
    if (present == 0) return;

    const Vec3 centre = body->position();
    const Quat rotation = body->rotation();
    const Vec3 up = rotation * math::kUp;
    const float massShare = body->mass / float(present);
    const float speed = glm::dot(body->velocity(), rotation * math::kForward);
    PhysicsSystem& physics = PhysicsSystem::For(GetWorld());
    std::vector<RaycastResult> hits;

    for (size_t i = 0; i < wheels.size(); ++i) {
        const VehicleWheel& wheel = wheels[i];
        WheelState& s = m_state[i];
        if (!wheel.wheel) continue;
        s.steerAngle = wheel.steer ? steer * maxSteerAngle : 0.0f;

        // The ray runs from the wheel centre's highest position to the tyre's lowest point at full
        // droop: travel 0.3 plus radius 0.45 makes it 0.75 long.
        const Vec3 top = centre + rotation * (s.rest + math::kUp * travel);
        const float reach = travel + radius;
        physics.RaycastAll(top, -up, hits, reach, PhysicsSystem::DefaultRaycastLayers(), false);
        const RaycastResult* ground = nullptr;
        for (const RaycastResult& h : hits)
            if (h.rigidbody != body) {
                ground = &h;
                break;
            }
        const float previous = s.compression;
        s.grounded = ground != nullptr;
        if (!ground) {
            s.compression = 0.0f;
            continue;
        }
        // Ground 0.6 below the top with a reach of 0.75 gives a compression of 0.15; at 0.45 or
        // nearer it stays at the full 0.3.
        s.compression = std::clamp(reach - ground->distance, 0.0f, travel);

        // Suspension: spring and damper along the body's up axis; it only pushes.
        const float compressionSpeed = (s.compression - previous) / dt;
        // Going from 0.14 to 0.15 m in 0.02 s is 0.5 m/s, so the defaults give 6000 N of spring
        // plus 1500 N of damping. A fast rebound can make the sum negative, hence the floor of 0.
        const float load =
            std::max(0.0f, suspensionStiffness * s.compression + suspensionDamping * compressionSpeed);
        body->AddForceAtPosition(up * load, ground->point);

        // Tyre: along the wheel's heading on the ground, and across it.
        const Vec3 n = glm::length(ground->normal) > 0.5f ? ground->normal : up;
        Vec3 forward = rotation * (math::AngleAxis(s.steerAngle, math::kUp) * math::kForward);
        // Taking out the part along the normal lays the heading on the slope. A heading almost
        // parallel to the normal leaves no direction to push in, so that wheel gives suspension
        // only.
        forward -= n * glm::dot(forward, n);
        if (glm::length(forward) < 1e-4f) continue;
        forward = glm::normalize(forward);
        const Vec3 side = glm::cross(n, forward);
        const Vec3 v = body->GetPointVelocity(ground->point);
        const float along = glm::dot(v, forward);
        const float across = glm::dot(v, side);
        s.spin = math::Repeat360(s.spin + along / radius * dt * math::kRad2Deg);

        // Any handbrake above 0 takes the motor off this wheel entirely. It still counts in
        // driven, so the other wheels do not get its share.
        const bool locked = wheel.handbrake && handbrake > 0.0f;
        float push = 0.0f;
        if (wheel.drive && driven > 0 && !locked) {
            push = throttle * motorForce / float(driven);
            if ((throttle > 0.0f && speed >= maxForwardSpeed) ||
                (throttle < 0.0f && speed <= -maxReverseSpeed))
                push = 0.0f;
        }
        float resist = brake * brakeForce / float(present);
        if (locked && braked > 0) resist += handbrake * handbrakeForce / float(braked);
        if (throttle == 0.0f) resist += rollingResistance / float(present);
        // Braking stops the wheel, it never drives it backwards: no more than takes out this step's motion.
        const float stop = std::min(resist, massShare * std::abs(along) / dt);
        // With 375 kg on the wheel, 0.1 m/s and a 0.02 s step, the cap is 1875 N however hard the
        // brakes are applied. copysign gives it the sign of the motion, so subtracting it opposes
        // rolling either way.
        const float longitudinal = push - std::copysign(stop, along);
        const float lateral = -across * massShare * lateralGrip;

        Vec3 tyre = forward * longitudinal + side * lateral;
        // Both directions share one grip limit, and scaling the whole vector keeps its direction:
        // 6000 N along and 8000 N across make 10000 N, which a limit of 5000 N halves to 3000 and
        // 4000.
        const float limit = std::max(0.0f, tyreFriction) * load;
        const float magnitude = glm::length(tyre);
        if (magnitude > limit) tyre *= limit / magnitude;
        const float stability = std::clamp(rollStability, 0.0f, 1.0f);
        // Moves the point up towards the height of the body's position: 1 m above the contact at
        // stability 0.8 gives 0.8 m, leaving a 0.2 m lever to roll the body.
        const Vec3 at = ground->point + up * (glm::dot(centre - ground->point, up) * stability);
        body->AddForceAtPosition(tyre, at);
    }
}

void WheeledVehicleController::LateUpdate() {
    const Transform& root = transform();
    const Quat rotation = root.rotation();
    for (size_t i = 0; i < wheels.size() && i < m_state.size(); ++i) {
        Object* w = wheels[i].wheel.Get();
        if (!w) continue;
        const WheelState& s = m_state[i];
        // Read from the right: rest pose, spin about the axle, steering about the vertical, then
        // the vehicle's rotation. Spin comes before steering so that the axle turns with the
        // steered wheel.
        w->transform().SetPositionAndRotation(root.TransformPoint(s.rest + math::kUp * s.compression),
                                              rotation * math::AngleAxis(s.steerAngle, math::kUp) *
                                                  math::AngleAxis(s.spin, math::kRight) * s.restRotation);
    }
}

float WheeledVehicleController::GetWheelSteerAngle(int index) const {
    if (index < 0 || size_t(index) >= m_state.size()) return 0.0f;
    return m_state[size_t(index)].steerAngle;
}

bool WheeledVehicleController::IsWheelGrounded(int index) const {
    if (index < 0 || size_t(index) >= m_state.size()) return false;
    return m_state[size_t(index)].grounded;
}

float WheeledVehicleController::ForwardSpeed() const {
    const Rigidbody* body = gameObject().GetComponent<Rigidbody>();
    if (!body || !body->Id()) return 0.0f;
    return glm::dot(body->velocity(), body->rotation() * math::kForward);
}

}  // namespace slipway
