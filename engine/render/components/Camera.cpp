/*
 * Turns a camera component's fields and its object's transform into the plain slipway::Camera
 * value the renderer works with. Awake replaces unusable field values, Describe builds a new
 * snapshot per call, and the point conversions run on such a snapshot with TargetSize, so they
 * follow the object's current pose. Enabling and disabling keep the component in the
 * RenderSystem's camera list, which Main searches.
 */
#include "engine/render/components/Camera.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderSystem.hpp"

namespace slipway::render {

void Camera::Reflect(ComponentBuilder<Camera>& b) {
    SLIPWAY_FIELD(b, projection);
    SLIPWAY_FIELD(b, fieldOfView);
    SLIPWAY_FIELD(b, orthographicSize);
    SLIPWAY_FIELD(b, nearClipPlane);
    SLIPWAY_FIELD(b, farClipPlane);
    SLIPWAY_FIELD(b, viewportRect);
    SLIPWAY_FIELD(b, clearFlags);
    SLIPWAY_FIELD(b, backgroundColor);
    SLIPWAY_FIELD(b, depth);
    SLIPWAY_FIELD(b, cullingMask);
    SLIPWAY_FIELD(b, targetTexture);
}

void Camera::Awake() {
    const std::string& name = GetObject().name();
    // Negating the wanted range also catches NaN, which fails both comparisons. The limits are
    // excluded: 179.5 is replaced by 60.
    if (!(fieldOfView > 0.5f && fieldOfView < 179.5f)) {
        Log::Error("Camera on '{}': fieldOfView {} is not between 0.5 and 179.5 degrees; using {}", name,
                   fieldOfView, kDefaultFieldOfView);
        fieldOfView = kDefaultFieldOfView;
    }
    if (!(orthographicSize > 0.0f)) {
        Log::Error("Camera on '{}': orthographicSize {} must be positive; using {}", name, orthographicSize,
                   kDefaultOrthographicSize);
        orthographicSize = kDefaultOrthographicSize;
    }
    // The planes are replaced as a pair, since one is valid only relative to the other: near 0
    // with far 500 becomes 0.3 and 1000, not 0.3 and 500.
    if (!(nearClipPlane > 0.0f && farClipPlane > nearClipPlane)) {
        Log::Error("Camera on '{}': clip planes {} to {} need 0 < near < far; using {} to {}", name,
                   nearClipPlane, farClipPlane, kDefaultNearClip, kDefaultFarClip);
        nearClipPlane = kDefaultNearClip;
        farClipPlane = kDefaultFarClip;
    }
    if (!(viewportRect.z > 0.0f && viewportRect.w > 0.0f)) {
        Log::Error("Camera on '{}': viewportRect [{}, {}, {}, {}] has no area; using the whole target", name,
                   viewportRect.x, viewportRect.y, viewportRect.z, viewportRect.w);
        viewportRect = Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    }
}

slipway::Camera Camera::Describe() const {
    slipway::Camera c;
    const Transform& t = transform();
    c.position = t.position();
    c.rotation = t.rotation();
    c.projection = projection;
    c.fieldOfView = fieldOfView;
    c.orthographicSize = orthographicSize;
    c.nearClip = nearClipPlane;
    c.farClip = farClipPlane;
    c.viewport = viewportRect;
    c.clear = clearFlags;
    c.clearColor = {backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a};
    c.depth = depth;
    // -1 converts to a mask with all 32 bits set, so the default still means every layer.
    c.cullingMask = std::uint32_t(cullingMask);
    // A raw pointer: targetTexture keeps its hold on the render texture, so the snapshot must not
    // be used after that is gone.
    c.target = targetTexture.Get();
    return c;
}

glm::ivec2 Camera::TargetSize() const {
    if (const RenderTexture* rt = targetTexture.Get()) return {rt->Width(), rt->Height()};
    return RenderSystem::ScreenSize();
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    return Describe().WorldToScreenPoint(world, TargetSize());
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    return Describe().ScreenToWorldPoint(screen, TargetSize());
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    return Describe().ScreenPointToRay(screen, TargetSize());
}

// A tagged camera wins wherever it stands in the list, even if it draws to a render texture; the
// first untagged window camera is just a candidate until the loop ends. With untagged A before
// tagged B the result is B.
Camera* Camera::Main(const World& world) {
    const RenderSystem* system = world.GetSystem<RenderSystem>();
    if (!system) return nullptr;
    Camera* firstScreen = nullptr;
    for (Camera* c : system->Cameras()) {
        if (c->GetObject().CompareTag(kMainCameraTag)) return c;
        if (!firstScreen && !c->targetTexture) firstScreen = c;
    }
    return firstScreen;
}

void Camera::OnEnable() {
    RenderSystem::For(GetWorld()).Add(*this);
}
// Looks the system up instead of using For, so disabling does nothing when the world has no
// RenderSystem.
void Camera::OnDisable() {
    if (RenderSystem* system = GetWorld().GetSystem<RenderSystem>()) system->Remove(*this);
}

}  // namespace slipway::render
