#pragma once
// What a camera sees and where it draws: pose, projection, viewport, clearing, layer mask, target,
// and the projection helpers that agree with what the renderer draws.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace slipway {

class RenderTexture;

enum class Projection { Perspective, Orthographic };
// Sky: the frame's atmosphere (gradient, sun, clouds, backdrop) behind everything drawn.
enum class ClearMode { Color, DepthOnly, Nothing, Sky };

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    glm::vec3 At(float distance) const { return origin + direction * distance; }
};

// World: Y up, Z forward, left-handed. Screen points are pixels of the camera's target with the
// origin at the bottom-left.
struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Projection projection = Projection::Perspective;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions of the target
    ClearMode clear = ClearMode::Color;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;               // cameras draw in increasing depth
    std::uint32_t cullingMask = ~0u;  // bit n set: objects on layer n are drawn
    RenderTexture* target = nullptr;  // null: the window's frame

    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }

    // Size of what this camera draws into: its target's, or `screenSize` when it draws to the frame.
    glm::ivec2 TargetSize(glm::ivec2 screenSize) const;
    // Viewport in pixels (x, y, width, height) of a target of the given size; at least 1x1.
    glm::ivec4 PixelRect(glm::ivec2 targetSize) const;
    float Aspect(glm::ivec2 targetSize) const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // The vertical angle a perspective camera draws with at this aspect: fieldOfView, opened up on screens
    // narrower than 4:3 so that they see as wide as a 4:3 screen would (at most 100 degrees).
    float EffectiveFieldOfView(float aspect) const;
    glm::mat4 ViewProjection(glm::ivec2 targetSize) const;

    // x, y in pixels; z is the distance in front of the camera along Forward() in world units
    // (negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::ivec2 targetSize) const;
    // Inverse of WorldToScreenPoint for a point z units in front of the camera.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen, glm::ivec2 targetSize) const;
    // Starts on the near plane and runs through the given pixel position.
    Ray ScreenPointToRay(glm::vec2 screen, glm::ivec2 targetSize) const;
};

}  // namespace slipway
