#pragma once
// MyVehicleViewConfig: one camera angle of a machine. It sits on an angle object (a child of the
// machine's VehicleCameraAnglesConfig) and holds the settings that choosing the angle copies into the
// gameplay scene's vehicle camera.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "engine/vehicles/VehicleCameraController.hpp"

namespace slipway::game {

class MyVehicleViewConfig : public Behaviour {
public:
    // What the camera looks at; when empty, the angle object itself.
    Ref<Object> lookAtPoint;
    VehicleCameraMode mode = VehicleCameraMode::SmoothFollow;
    // Smooth follow.
    float viewHeightRatio = 0.5f;
    float smoothFollowDistance = 6.0f;
    // Orbit, angles in degrees; the start angles are set whenever the angle is chosen.
    float startOrbitX = 0.0f;
    float startOrbitY = 0.0f;
    float distance = 6.0f;
    float minDistance = 0.5f;
    float maxDistance = 6.0f;
    float minVerticalAngle = 6.0f;
    float maxVerticalAngle = 6.0f;

    static void Reflect(ComponentBuilder<MyVehicleViewConfig>& b);
};

}  // namespace slipway::game
