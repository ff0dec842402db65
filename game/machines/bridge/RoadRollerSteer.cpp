/*
 * Copies one wheel's steer angle onto this part's local y rotation every frame. Start finds the
 * vehicle once; without it Update does nothing.
 */
#include "game/machines/bridge/RoadRollerSteer.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/vehicles/WheeledVehicleController.hpp"

namespace slipway::game {

void RoadRollerSteer::Reflect(ComponentBuilder<RoadRollerSteer>&) {}

void RoadRollerSteer::Start() {
    controller = gameObject().GetComponentInParent<WheeledVehicleController>();
    if (!controller)
        Log::Error(
            "RoadRollerSteer on '{}': no WheeledVehicleController on the object or above it; the part "
            "does not steer",
            gameObject().name());
}

void RoadRollerSteer::Update() {
    const WheeledVehicleController* vehicle = controller.Get();
    if (!vehicle) return;
    // Index 2 needs at least three wheels: a count of 2 stops here, 3 passes. The test repeats
    // each frame, so steering begins if wheels are added later, while m_warned limits the error to
    // one.
    if (vehicle->wheels.size() <= size_t(kSteeredWheel)) {
        if (!m_warned)
            Log::Error(
                "RoadRollerSteer on '{}': '{}' has {} wheels but the part follows wheel {}; it does not "
                "steer",
                gameObject().name(), vehicle->gameObject().name(), vehicle->wheels.size(), kSteeredWheel);
        m_warned = true;
        return;
    }
    Transform& part = transform();
    // Read afresh so x and z are written back unchanged: angles (5, 0, 2) with a steer angle of 20
    // become (5, 20, 2).
    const Vec3 angles = part.localEulerAngles();
    part.SetLocalEulerAngles(Vec3(angles.x, vehicle->GetWheelSteerAngle(kSteeredWheel), angles.z));
}

}  // namespace slipway::game
