#pragma once
// VehicleCameraController: places the gameplay camera (the object it sits on) every frame around the
// machine the player drives: on a mount point, following smoothly behind, or orbiting under the player.
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/MathUtil.hpp"
#include "engine/core/Ref.hpp"

namespace slipway {

// Content and the camera-angle switcher name these by number too: fixed 0, smooth follow 1, orbit 2.
enum class VehicleCameraMode : int { Fixed = 0, SmoothFollow = 1, Orbit = 2 };

template <>
struct EnumNames<VehicleCameraMode> {
    static std::vector<EnumValue> Get() { return {{"Fixed", 0}, {"SmoothFollow", 1}, {"Orbit", 2}}; }
};

struct SmoothFollowSettings {
    float distance = 6.0f;         // behind the target, measured on the ground plane
    float viewHeightRatio = 0.5f;  // height above the target as a fraction of `distance`
    // How fast the camera catches up, per second; 0 snaps it into place every frame.
    float positionDamping = 4.0f;
    float rotationDamping = 6.0f;

    static void Reflect(TypeBuilder<SmoothFollowSettings>& b);
};

struct OrbitSettings {
    // Degrees. Horizontal turns about the world's up axis (0 looks along +Z); vertical is the height
    // above the horizon, so a positive angle looks down on the target.
    float horizontal = 0.0f;
    float vertical = 20.0f;
    float distance = 6.0f;
    float minDistance = 0.5f;
    float maxDistance = 12.0f;
    float minVerticalAngle = -10.0f;
    float maxVerticalAngle = 80.0f;
    // Degrees per unit of "Mouse X" / "Mouse Y", and distance per unit of "Mouse ScrollWheel" (a
    // positive wheel value zooms in).
    float horizontalSpeed = 5.0f;
    float verticalSpeed = 5.0f;
    float zoomSpeed = 10.0f;

    static void Reflect(TypeBuilder<OrbitSettings>& b);
};

class VehicleCameraController : public Component {
public:
    // What the camera frames in the follow and orbit modes.
    Ref<Object> target;
    // The mount point whose world pose the camera takes in the fixed mode; when empty, `target`'s.
    Ref<Object> fixedModeTarget;
    VehicleCameraMode mode = VehicleCameraMode::SmoothFollow;
    SmoothFollowSettings smoothFollow;
    OrbitSettings orbit;

    static void Reflect(ComponentBuilder<VehicleCameraController>& b);

    void LateUpdate() override;

    // Puts the camera where the current mode wants it now, without easing in. A change of target or
    // mode does this by itself on the next frame.
    void SnapToTarget();

private:
    void Place(float deltaTime, bool snap);
    void ApplyOrbitInput();
    void ClampOrbit();

    Handle m_lastTarget;
    Handle m_lastFixedTarget;
    VehicleCameraMode m_lastMode = VehicleCameraMode::SmoothFollow;
    bool m_placed = false;
};

}  // namespace slipway
