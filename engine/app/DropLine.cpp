#include "engine/app/DropLine.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/app/GroundProbe.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/components/Camera.hpp"

namespace slipway {
namespace {
constexpr float kLift = 0.04f;  // above the surface, so the ring does not flicker into it
Vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
}  // namespace

void DropLine::Reflect(ComponentBuilder<DropLine>& b) {
    SLIPWAY_FIELD(b, origin);
    SLIPWAY_FIELD(b, maxDistance);
    SLIPWAY_FIELD(b, lineWidth);
    SLIPWAY_FIELD(b, lineColor);
    SLIPWAY_FIELD(b, markerSize);
    SLIPWAY_FIELD(b, markerColor);
    SLIPWAY_FIELD(b, outlineWidth);
    SLIPWAY_FIELD(b, minLinePixels);
    SLIPWAY_FIELD(b, minMarkerPixels);
    SLIPWAY_FIELD(b, layerMask);
}

Object* DropLine::HitObject() const {
    return m_hasHit && m_hit.collider ? &m_hit.collider->GetObject() : nullptr;
}

void DropLine::SetLandingOutline(const Vec3& centre, const Vec3& along, Vec2 size, const Color& color) {
    m_outline = true;
    m_outlineCentre = centre;
    m_outlineAlong = along;
    m_outlineSize = size;
    m_outlineColor = color;
}

void DropLine::OnEnable() {
    render::RenderSystem::For(GetWorld()).Add(static_cast<RenderContributor&>(*this));
}

void DropLine::OnDisable() {
    if (auto* system = GetWorld().GetSystem<render::RenderSystem>())
        system->Remove(static_cast<RenderContributor&>(*this));
    m_hasHit = false;
    m_outline = false;
}

void DropLine::LateUpdate() {
    const Object* from = origin ? origin.Get() : &GetObject();
    if (!from->activeInHierarchy()) {
        m_hasHit = false;
        return;
    }
    m_top = from->transform().position();
    m_hasHit = GroundProbe::Down(GetWorld(), m_top, maxDistance, GroundProbe::MaskOf(layerMask), &GetObject(),
                                 m_hit);
    m_pixel = 0.0f;
    if (const render::Camera* camera = m_hasHit ? render::Camera::Main(GetWorld()) : nullptr) {
        const slipway::Camera view = camera->Describe();
        const float depth = glm::dot(m_hit.point - view.position, view.Forward());
        const glm::ivec2 size = camera->TargetSize();
        if (view.projection == Projection::Perspective && depth > 0.0f && size.y > 0)
            m_pixel = 2.0f * depth * std::tan(glm::radians(view.fieldOfView) * 0.5f) /
                      (float(size.y) * view.viewport.w);
    }
}

void DropLine::Contribute(RenderQueue& queue) const {
    if (!m_hasHit) return;
    const auto layer = std::uint32_t(GetObject().layer());
    const auto add = [&](SpriteItem s) {
        s.layer = layer;
        queue.Add(s);
    };
    // Two crossed strips read as a line from every side.
    const Vec4 line = ToVec4(lineColor);
    const float width = std::max(lineWidth, minLinePixels * m_pixel);
    add(GroundProbe::Upright(m_top, m_hit.distance, width, Vec3(0, 0, 1), line));
    add(GroundProbe::Upright(m_top, m_hit.distance, width, Vec3(1, 0, 0), line));
    const Vec3 onSurface = m_hit.point + m_hit.normal * kLift;
    add(GroundProbe::Flat(onSurface, m_hit.normal, Vec3(1, 0, 0),
                          Vec2(std::max(markerSize, minMarkerPixels * m_pixel)), GroundProbe::Ring(),
                          ToVec4(markerColor)));
    if (!m_outline) return;
    // The footprint's four edges, laid at the height the line lands on.
    const Vec3 n = glm::length(m_hit.normal) > 1e-4f ? glm::normalize(m_hit.normal) : Vec3(0, 1, 0);
    Vec3 x = m_outlineAlong - n * glm::dot(m_outlineAlong, n);
    x = glm::length(x) > 1e-4f ? glm::normalize(x) : Vec3(1, 0, 0);
    const Vec3 z = glm::cross(x, n);
    // On the plane of the surface under the line, straight below the footprint's centre.
    Vec3 centre = m_outlineCentre;
    centre.y =
        onSurface.y - (n.x * (centre.x - onSurface.x) + n.z * (centre.z - onSurface.z)) / std::max(n.y, 0.2f);
    const float w = std::max({0.01f, outlineWidth, minLinePixels * m_pixel});
    const Vec2 half = m_outlineSize * 0.5f;
    const Vec4 tint = ToVec4(m_outlineColor);
    add(GroundProbe::Flat(centre + z * (half.y - w * 0.5f), n, x, Vec2(m_outlineSize.x, w), nullptr, tint));
    add(GroundProbe::Flat(centre - z * (half.y - w * 0.5f), n, x, Vec2(m_outlineSize.x, w), nullptr, tint));
    add(GroundProbe::Flat(centre + x * (half.x - w * 0.5f), n, x, Vec2(w, m_outlineSize.y - 2.0f * w),
                          nullptr, tint));
    add(GroundProbe::Flat(centre - x * (half.x - w * 0.5f), n, x, Vec2(w, m_outlineSize.y - 2.0f * w),
                          nullptr, tint));
}

}  // namespace slipway
