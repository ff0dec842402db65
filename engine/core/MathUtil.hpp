#pragma once
// Rotation helpers for the engine's conventions: Y up, Z forward, left-handed; Euler angles in degrees
// apply Z, then X, then Y, and read back with each component in [0, 360).
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace slipway {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Quaternion from Euler degrees (x, y, z), applied Z first, then X, then Y.
Quat FromEuler(const Vec3& degrees);
// Euler degrees in [0, 360) for each component, matching FromEuler.
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Wraps any angle into [0, 360).
float Repeat360(float degrees);
// Folds an angle into (-180, 180]: what limit comparisons use.
float Fold180(float degrees);

inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};

}  // namespace math
}  // namespace slipway
