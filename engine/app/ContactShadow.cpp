#include "engine/app/ContactShadow.hpp"

#include <algorithm>

#include "engine/app/GroundProbe.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderSystem.hpp"

namespace slipway {
namespace {
// The ray starts a little above the point so a point resting on the ground still finds it, and the
// blob sits a little above the surface so it does not flicker into it.
constexpr float kStartAbove = 0.3f;
constexpr float kLift = 0.03f;
}  // namespace

void ContactShadow::Reflect(ComponentBuilder<ContactShadow>& b) {
    SLIPWAY_FIELD(b, origin);
    SLIPWAY_FIELD(b, size);
    SLIPWAY_FIELD(b, opacity);
    SLIPWAY_FIELD(b, fadeHeight);
    SLIPWAY_FIELD(b, spread);
    SLIPWAY_FIELD(b, layerMask);
}

void ContactShadow::OnEnable() {
    render::RenderSystem::For(GetWorld()).Add(static_cast<RenderContributor&>(*this));
}

void ContactShadow::OnDisable() {
    if (auto* system = GetWorld().GetSystem<render::RenderSystem>())
        system->Remove(static_cast<RenderContributor&>(*this));
    m_hasGround = false;
}

float ContactShadow::CurrentOpacity() const {
    if (!m_hasGround || !(fadeHeight > 0.0f)) return 0.0f;
    return std::clamp(opacity, 0.0f, 1.0f) * std::clamp(1.0f - m_height / fadeHeight, 0.0f, 1.0f);
}

void ContactShadow::LateUpdate() {
    const Object* from = origin ? origin.Get() : &GetObject();
    if (!from->activeInHierarchy()) {
        m_hasGround = false;
        return;
    }
    const Vec3 at = from->transform().position();
    m_forward = from->transform().right();
    m_hasGround = GroundProbe::Down(GetWorld(), at + Vec3(0.0f, kStartAbove, 0.0f), fadeHeight + kStartAbove,
                                    GroundProbe::MaskOf(layerMask), &GetObject(), m_hit);
    m_height = m_hasGround ? std::max(0.0f, m_hit.distance - kStartAbove) : 0.0f;
}

void ContactShadow::Contribute(RenderQueue& queue) const {
    const float alpha = CurrentOpacity();
    if (alpha <= 0.005f) return;
    const float grow = 1.0f + std::max(0.0f, spread) * m_height;
    SpriteItem s = GroundProbe::Flat(m_hit.point + m_hit.normal * kLift, m_hit.normal, m_forward, size * grow,
                                     GroundProbe::SoftDisc(), Vec4(0.0f, 0.0f, 0.0f, alpha));
    s.layer = std::uint32_t(GetObject().layer());
    queue.Add(s);
}

}  // namespace slipway
