#include "engine/render/Camera.hpp"

#include "engine/render/RenderTexture.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace slipway {

glm::ivec2 Camera::TargetSize(glm::ivec2 screenSize) const {
    return target ? glm::ivec2(target->Width(), target->Height()) : screenSize;
}

// Edges are rounded, not the width, so neighbouring viewports meet without a gap: at 801 pixels
// the left half covers 0 to 401 and the right half starts at 401 and is 400 wide. The minimum of 1
// keeps Aspect from dividing by zero.
glm::ivec4 Camera::PixelRect(glm::ivec2 size) const {
    const glm::vec4 v = glm::clamp(viewport, 0.0f, 1.0f);
    const int x0 = int(std::lround(v.x * float(size.x))), y0 = int(std::lround(v.y * float(size.y)));
    const int x1 = int(std::lround(std::min(v.x + v.z, 1.0f) * float(size.x)));
    const int y1 = int(std::lround(std::min(v.y + v.w, 1.0f) * float(size.y)));
    return {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
}

float Camera::Aspect(glm::ivec2 targetSize) const {
    const glm::ivec4 r = PixelRect(targetSize);
    return float(r.z) / float(r.w);
}

glm::mat4 Camera::ViewMatrix() const {
    return glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) *
           glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float n = std::max(nearClip, 1e-4f);
    const float f = std::max(farClip, n + 1e-3f);
    if (projection == Projection::Orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(EffectiveFieldOfView(aspect)), aspect, n, f);
}

float Camera::EffectiveFieldOfView(float aspect) const {
    const float vertical = std::clamp(fieldOfView, 0.01f, 179.0f);
    // Views are framed on landscape screens. A narrower screen (4:3, a phone held upright) keeps at least
    // the width a 4:3 screen would see, opening the vertical angle as far as 100 degrees, so what the
    // camera is aimed at stays in the picture instead of falling off its sides.
    constexpr float kNarrowestFramed = 4.0f / 3.0f;
    constexpr float kMostOpen = 100.0f;
    if (!(aspect > 0.0f) || aspect >= kNarrowestFramed || vertical >= kMostOpen) return vertical;
    const float halfWidth = std::tan(glm::radians(vertical) * 0.5f) * kNarrowestFramed;
    const float wanted = glm::degrees(2.0f * std::atan(halfWidth / aspect));
    return std::min(wanted, kMostOpen);
}

glm::mat4 Camera::ViewProjection(glm::ivec2 targetSize) const {
    return ProjectionMatrix(Aspect(targetSize)) * ViewMatrix();
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world, glm::ivec2 targetSize) const {
    const glm::ivec4 r = PixelRect(targetSize);
    const glm::vec4 clip = ViewProjection(targetSize) * glm::vec4(world, 1.0f);
    const float distance = glm::dot(world - position, glm::normalize(Forward()));
    const float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {float(r.x) + (ndc.x * 0.5f + 0.5f) * float(r.z), float(r.y) + (ndc.y * 0.5f + 0.5f) * float(r.w),
            distance};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen, glm::ivec2 targetSize) const {
    const Ray ray = ScreenPointToRay(glm::vec2(screen), targetSize);
    // The ray starts on the near plane; walk it until the requested distance along Forward().
    const glm::vec3 forward = glm::normalize(Forward());
    // A slanted ray has to go further to reach a given depth: for depth 10, a start at 0.3 and a
    // cosine of 0.8, it walks 9.7 / 0.8 = 12.125.
    const float along = glm::dot(ray.direction, forward);
    const float startDepth = glm::dot(ray.origin - position, forward);
    return ray.At((screen.z - startDepth) / std::max(along, 1e-6f));
}

Ray Camera::ScreenPointToRay(glm::vec2 screen, glm::ivec2 targetSize) const {
    const glm::ivec4 r = PixelRect(targetSize);
    const glm::vec2 ndc((screen.x - float(r.x)) / float(r.z) * 2.0f - 1.0f,
                        (screen.y - float(r.y)) / float(r.w) * 2.0f - 1.0f);
    const glm::mat4 inverse = glm::inverse(ViewProjection(targetSize));
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

}  // namespace slipway
