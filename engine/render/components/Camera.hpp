#pragma once
// Camera: a scene object's view for the renderer: perspective or orthographic, what it clears to, which
// layers it shows, the order it draws in and, optionally, the render texture it draws into.
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"

namespace slipway {
template <>
struct EnumNames<Projection> {
    static std::vector<EnumValue> Get() { return {{"Perspective", 0}, {"Orthographic", 1}}; }
};
template <>
struct EnumNames<ClearMode> {
    static std::vector<EnumValue> Get() {
        return {{"Color", 0}, {"DepthOnly", 1}, {"Nothing", 2}, {"Sky", 3}};
    }
};
}  // namespace slipway

namespace slipway::render {

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";
    static constexpr float kDefaultFieldOfView = 60.0f, kDefaultOrthographicSize = 5.0f;
    static constexpr float kDefaultNearClip = 0.3f, kDefaultFarClip = 1000.0f;

    Projection projection = Projection::Perspective;
    float fieldOfView = kDefaultFieldOfView;            // vertical, degrees
    float orthographicSize = kDefaultOrthographicSize;  // half the view's height in world units
    float nearClipPlane = kDefaultNearClip;
    float farClipPlane = kDefaultFarClip;
    Vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions of the target
    ClearMode clearFlags = ClearMode::Color;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;                  // cameras draw in increasing depth
    int cullingMask = -1;                // bit n set: layer n is drawn; -1 draws every layer
    Asset<RenderTexture> targetTexture;  // empty: the window

    static void Reflect(ComponentBuilder<Camera>& b);

    // The renderer's view of this camera now: the object's world pose and the fields above.
    slipway::Camera Describe() const;
    // Pixels this camera draws into: its render texture's size, or the window's.
    glm::ivec2 TargetSize() const;

    // Screen points are pixels with the origin at the bottom-left; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    // The enabled camera tagged "MainCamera" that became enabled first; else the first enabled camera
    // drawing to the window; null when there is none.
    static Camera* Main(const World& world);

    // Values no projection can use are logged and replaced by the defaults above.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace slipway::render
