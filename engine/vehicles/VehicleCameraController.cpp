#include "engine/vehicles/VehicleCameraController.hpp"

#include "engine/vehicles/CameraLook.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"

namespace slipway {

namespace {

// Rotation that looks along `direction` with the world's up axis kept up; null when the direction is
// too short or straight up or down to say which way is up.
bool LookRotation(const Vec3& direction, Quat& out) {
    const float length = glm::length(direction);
    if (!(length > 1e-5f)) return false;
    const Vec3 forward = direction / length;
    if (std::abs(glm::dot(forward, math::kUp)) > 0.9999f) return false;
    out = glm::quatLookAtLH(forward, math::kUp);
    return true;
}

// Share of the remaining way covered this frame by an exponential ease at `rate` per second.
float EaseFactor(float rate, float deltaTime) {
    if (!(rate > 0.0f)) return 1.0f;
    return 1.0f - std::exp(-rate * std::max(deltaTime, 0.0f));
}

}  // namespace

void SmoothFollowSettings::Reflect(TypeBuilder<SmoothFollowSettings>& b) {
    SLIPWAY_FIELD(b, distance);
    SLIPWAY_FIELD(b, viewHeightRatio);
    SLIPWAY_FIELD(b, positionDamping);
    SLIPWAY_FIELD(b, rotationDamping);
}

void OrbitSettings::Reflect(TypeBuilder<OrbitSettings>& b) {
    SLIPWAY_FIELD(b, horizontal);
    SLIPWAY_FIELD(b, vertical);
    SLIPWAY_FIELD(b, distance);
    SLIPWAY_FIELD(b, minDistance);
    SLIPWAY_FIELD(b, maxDistance);
    SLIPWAY_FIELD(b, minVerticalAngle);
    SLIPWAY_FIELD(b, maxVerticalAngle);
    SLIPWAY_FIELD(b, horizontalSpeed);
    SLIPWAY_FIELD(b, verticalSpeed);
    SLIPWAY_FIELD(b, zoomSpeed);
}

void VehicleCameraController::Reflect(ComponentBuilder<VehicleCameraController>& b) {
    SLIPWAY_FIELD(b, target);
    SLIPWAY_FIELD(b, fixedModeTarget);
    SLIPWAY_FIELD(b, mode);
    SLIPWAY_FIELD(b, smoothFollow);
    SLIPWAY_FIELD(b, orbit);
    SLIPWAY_METHOD(b, SnapToTarget);
}

void VehicleCameraController::LateUpdate() {
    // A new target or mode is a cut, not a swoop across the yard.
    const bool changed = target.GetHandleRaw() != m_lastTarget ||
                         fixedModeTarget.GetHandleRaw() != m_lastFixedTarget || mode != m_lastMode;
    if (mode == VehicleCameraMode::Orbit) ApplyOrbitInput();
    Place(Time::deltaTime(), changed || !m_placed);
}

void VehicleCameraController::SnapToTarget() {
    Place(0.0f, true);
}

void VehicleCameraController::ApplyOrbitInput() {
    // Mouse and touch-pad axes carry this frame's movement, so they are not scaled by the frame time.
    const CameraLook& look = CameraLook::For(GetWorld());
    orbit.horizontal +=
        Input::GetAxis("Mouse X") * orbit.horizontalSpeed * look.sensitivity * (look.invertX ? -1.0f : 1.0f);
    orbit.vertical +=
        Input::GetAxis("Mouse Y") * orbit.verticalSpeed * look.sensitivity * (look.invertY ? -1.0f : 1.0f);
    orbit.distance -= Input::GetAxis("Mouse ScrollWheel") * orbit.zoomSpeed;
    ClampOrbit();
}

void VehicleCameraController::ClampOrbit() {
    orbit.horizontal = math::Repeat360(orbit.horizontal);
    // Limits given the wrong way round still hold the camera between them.
    const float lowV = std::min(orbit.minVerticalAngle, orbit.maxVerticalAngle);
    const float highV = std::max(orbit.minVerticalAngle, orbit.maxVerticalAngle);
    orbit.vertical = std::clamp(orbit.vertical, lowV, highV);
    const float lowD = std::min(orbit.minDistance, orbit.maxDistance);
    const float highD = std::max(orbit.minDistance, orbit.maxDistance);
    orbit.distance = std::clamp(orbit.distance, lowD, highD);
}

void VehicleCameraController::Place(float deltaTime, bool snap) {
    m_lastTarget = target.GetHandleRaw();
    m_lastFixedTarget = fixedModeTarget.GetHandleRaw();
    m_lastMode = mode;

    Transform& camera = transform();
    switch (mode) {
        case VehicleCameraMode::Fixed: {
            Object* mount = fixedModeTarget ? fixedModeTarget.Get() : target.Get();
            if (!mount) return;
            camera.SetPositionAndRotation(mount->transform().position(), mount->transform().rotation());
            break;
        }
        case VehicleCameraMode::SmoothFollow: {
            Object* followed = target.Get();
            if (!followed) return;
            const Transform& t = followed->transform();
            const Vec3 focus = t.position();
            Vec3 back = -t.forward();
            back.y = 0.0f;
            // A target pointing straight up or down has no heading; keep the camera's own side.
            if (glm::length(back) < 1e-4f) back = camera.position() - focus;
            back.y = 0.0f;
            back = glm::length(back) < 1e-4f ? -math::kForward : glm::normalize(back);
            const Vec3 wanted = focus + back * smoothFollow.distance +
                                math::kUp * (smoothFollow.distance * smoothFollow.viewHeightRatio);
            const Vec3 position = snap ? wanted
                                       : glm::mix(camera.position(), wanted,
                                                  EaseFactor(smoothFollow.positionDamping, deltaTime));
            Quat look = camera.rotation();
            if (LookRotation(focus - position, look) && !snap)
                look =
                    glm::slerp(camera.rotation(), look, EaseFactor(smoothFollow.rotationDamping, deltaTime));
            camera.SetPositionAndRotation(position, look);
            break;
        }
        case VehicleCameraMode::Orbit: {
            Object* centre = target.Get();
            if (!centre) return;
            ClampOrbit();
            const Quat turn = math::FromEuler({orbit.vertical, orbit.horizontal, 0.0f});
            const Vec3 focus = centre->transform().position();
            camera.SetPositionAndRotation(focus - turn * math::kForward * orbit.distance, turn);
            break;
        }
    }
    m_placed = true;
}

}  // namespace slipway
