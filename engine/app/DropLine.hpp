#pragma once
// DropLine: a thin plumb line from a hook or tool (`origin`) straight down to whatever lies below it,
// with a ring where it lands, so the player can read how far the hook is above the ground or the
// target from any camera. Optionally the outline of a load's footprint on that surface (the landing
// outline), which game code sets each frame. The ray skips this object's own subtree (the machine and
// what it carries).
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/RaycastResult.hpp"
#include "engine/render/RenderContributor.hpp"

namespace slipway {

class DropLine : public Component, public RenderContributor {
public:
    // The hook or tool; empty: this object.
    Ref<Object> origin;
    // How far down the line looks, metres.
    float maxDistance = 60.0f;
    float lineWidth = 0.07f;
    Color lineColor{1.0f, 0.45f, 0.1f, 0.95f};
    // Diameter of the ring where the line lands, metres.
    float markerSize = 1.1f;
    Color markerColor{1.0f, 0.45f, 0.1f, 1.0f};
    // Width of the landing outline's edges, metres.
    float outlineWidth = 0.12f;
    // Far from the camera the line and the ring keep at least these sizes on screen, in pixels of the
    // main camera's view, so they stay readable from a wide yard view.
    float minLinePixels = 3.0f;
    float minMarkerPixels = 24.0f;
    // Layers the ray sees; -1: the default ray layers.
    int layerMask = -1;

    static void Reflect(ComponentBuilder<DropLine>& b);

    // After this frame's LateUpdate: whether something is below, where, and how long the line is.
    bool HasHit() const { return m_hasHit; }
    Vec3 Top() const { return m_top; }
    Vec3 HitPoint() const { return m_hit.point; }
    Vec3 HitNormal() const { return m_hit.normal; }
    float Length() const { return m_hasHit ? m_hit.distance : 0.0f; }
    // The collider's object the line lands on, or null.
    Object* HitObject() const;

    // A rectangle `size` (width along `along`, length across it) centred above `centre`, drawn on the
    // surface the line lands on, in `color`. Stays until cleared or changed.
    void SetLandingOutline(const Vec3& centre, const Vec3& along, Vec2 size, const Color& color);
    void ClearLandingOutline() { m_outline = false; }
    bool HasLandingOutline() const { return m_outline; }
    Color LandingOutlineColor() const { return m_outlineColor; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Contribute(RenderQueue& queue) const override;

private:
    RaycastResult m_hit;
    Vec3 m_top{0.0f};
    float m_pixel = 0.0f;  // metres per pixel of the main camera at the line's foot
    bool m_hasHit = false;
    bool m_outline = false;
    Vec3 m_outlineCentre{0.0f};
    Vec3 m_outlineAlong{1.0f, 0.0f, 0.0f};
    Vec2 m_outlineSize{1.0f};
    Color m_outlineColor;
};

}  // namespace slipway
