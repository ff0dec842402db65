#pragma once
// ContactShadow: a soft dark blob on whatever lies straight below a point of its object (or of
// `origin`), fading out and spreading as the point rises. It is drawn whether or not the sun casts
// shadows, because players judge how high a hook or a load hangs by it. The ray skips this object's own
// subtree, so a machine's shadow lands on the yard, not on the machine.
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/physics/RaycastResult.hpp"
#include "engine/render/RenderContributor.hpp"

namespace slipway {

class ContactShadow : public Component, public RenderContributor {
public:
    // The point the shadow belongs to; empty: this object.
    Ref<Object> origin;
    // Width (across the origin's right) and length (along its forward) of the blob at height 0, metres.
    Vec2 size{1.2f, 1.2f};
    // Darkness right under the point (0 … 1).
    float opacity = 0.55f;
    // Height in metres at which the blob has faded away.
    float fadeHeight = 14.0f;
    // Extra width per metre of height (a shadow softens as its caster rises).
    float spread = 0.04f;
    // Layers the ray sees; -1: the default ray layers.
    int layerMask = -1;

    static void Reflect(ComponentBuilder<ContactShadow>& b);

    // Where the shadow lies now, after this frame's LateUpdate; false while nothing is below.
    bool HasGround() const { return m_hasGround; }
    Vec3 GroundPoint() const { return m_hit.point; }
    float Height() const { return m_height; }
    // Darkness at the current height.
    float CurrentOpacity() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Contribute(RenderQueue& queue) const override;

private:
    RaycastResult m_hit;
    Vec3 m_forward{1.0f, 0.0f, 0.0f};  // the origin's right: the blob's width runs along it
    float m_height = 0.0f;
    bool m_hasGround = false;
};

}  // namespace slipway
