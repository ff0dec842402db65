#pragma once
// TrackedVehicleController: drives a tracked vehicle on the Rigidbody of its object from two inputs,
// throttle and steering (-1 … 1 each), read every physics step from named virtual axes, so keys, sticks,
// on-screen controls and scripts all drive it the same way.
//
// Units: metres, seconds, kilograms, newtons; angles in degrees (turn rates in degrees per second).
//
// On ground the tracks grip: they pull the vehicle towards the wanted forward speed and turn rate and
// cancel sideways slip, each no faster than its traction allows (forces of mass × acceleration). Grip is
// in proportion to the number of ground probes that touch: one ray under each end of each track, cast
// from `probeHeight` above the object's origin (the bottom of the tracks) down to `groundProbe` below it.
// Triggers and the vehicle's own colliders never count as ground. Without ground contact and with the
// origin below `waterLevel`, the vehicle swims: the same controls reach only `waterPropulsion` of the
// speed, turn rate and traction, and the water drags on it. Anywhere else (in the air) the controls do
// nothing. The tracks' grip is this controller's: the body's own contact friction is set to
// `trackFriction` once it has a body, so the hull does not drag along the ground like a sledge.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/MathUtil.hpp"
#include "engine/physics/PhysicsIds.hpp"
#include "engine/physics/RaycastResult.hpp"

namespace slipway {

class Rigidbody;

class TrackedVehicleController : public Component {
public:
    std::string throttleAxis = "Vertical";
    std::string steeringAxis = "Horizontal";
    float maxSpeed = 4.0f;            // m/s forwards at full throttle on ground
    float maxReverseSpeed = 2.0f;     // m/s backwards at full reverse
    float maxTurnRate = 40.0f;        // deg/s at full steering on ground (on the spot at zero throttle)
    float acceleration = 3.0f;        // m/s², most the tracks change the forward speed by
    float lateralGrip = 10.0f;        // m/s², most the tracks cancel sideways slip by
    float turnAcceleration = 120.0f;  // deg/s², most the tracks change the turn rate by
    float trackHalfWidth = 1.0f;      // m, centre line to the middle of each track
    float trackHalfLength = 1.4f;     // m, middle of the tracks to their ends
    float probeHeight = 0.3f;         // m above the origin where the ground probes start
    float groundProbe = 0.15f;        // m below the origin within which ground counts as contact
    float waterLevel = -1000.0f;      // world height of the water surface the vehicle may swim in
    float waterPropulsion = 0.4f;     // share of speed, turn rate and traction reached afloat
    float waterDrag = 0.6f;           // 1/s, slows every motion in the water
    float trackFriction = 0.05f;      // contact friction of the body against what it touches

    static void Reflect(ComponentBuilder<TrackedVehicleController>& b);

    // The inputs of the last physics step (clamped) and what the probes found.
    float throttle() const { return m_throttle; }
    float steering() const { return m_steering; }
    int groundContacts() const { return m_contacts; }  // 0 … 4
    bool isGrounded() const { return m_contacts > 0; }
    bool isAfloat() const { return m_afloat; }

    void Awake() override;
    void FixedUpdate() override;

private:
    int CountGroundContacts() const;

    Rigidbody* m_body = nullptr;
    float m_throttle = 0.0f;
    float m_steering = 0.0f;
    int m_contacts = 0;
    bool m_afloat = false;
    BodyId m_frictionSetOn;
    mutable std::vector<RaycastResult> m_hits;  // the probes' scratch list, kept to spare allocations
};

}  // namespace slipway
