#include "engine/ui/OffScreenIndicator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

#include <glm/geometric.hpp>

namespace slipway::ui {

void IndicatorStyle::Reflect(TypeBuilder<IndicatorStyle>& b) {
    SLIPWAY_FIELD(b, sprite);
    SLIPWAY_FIELD(b, color);
    SLIPWAY_FIELD(b, size);
}

namespace {
// The point furthest out along centre + d * t (t from `t` down to 0) that no avoided rect covers; the
// centre itself when every point on the way is covered.
template <typename Covered>
Vec2 ClearOf(Vec2 centre, Vec2 d, float t, float pad, const Covered& covered) {
    const float length = glm::length(d) * t;
    if (length <= 0.0f) return centre;
    const Vec2 step = d * (t / length) * 4.0f;  // 4 pixels at a time
    Vec2 at = centre + d * t;
    for (float walked = 0.0f; walked < length && covered(at, pad); walked += 4.0f) at -= step;
    return at;
}
}  // namespace

void OffScreenIndicator::Reflect(ComponentBuilder<OffScreenIndicator>& b) {
    SLIPWAY_FIELD(b, styles);
    SLIPWAY_FIELD(b, edgeMargin);
    SLIPWAY_FIELD(b, avoid);
}

int OffScreenIndicator::ClampStyle(int style) {
    if (styles.empty()) {
        if (!m_reportedNoStyles)
            Log::Error("OffScreenIndicator on '{}': `styles` is empty; arrows use style 0 and need one to be drawn",
                       GetObject().name());
        m_reportedNoStyles = true;
        return 0;
    }
    return std::clamp(style, 0, int(styles.size()) - 1);
}

void OffScreenIndicator::AddTarget(Object& target, int style) {
    const int s = ClampStyle(style);
    for (Entry& e : m_targets) {
        if (e.target.Get() == &target) {
            e.style = s;
            return;
        }
    }
    m_targets.push_back(Entry{Ref<Object>(&target), s});
}

void OffScreenIndicator::RemoveTarget(const Object& target) {
    std::erase_if(m_targets, [&](const Entry& e) { return e.target.Get() == &target; });
}

bool OffScreenIndicator::HasTarget(const Object& target) const { return StyleOf(target) >= 0; }

int OffScreenIndicator::StyleOf(const Object& target) const {
    for (const Entry& e : m_targets)
        if (e.target.Get() == &target) return e.style;
    return -1;
}

const std::vector<IndicatorPlacement>& OffScreenIndicator::ComputePlacements(const WorldToScreen& worldToScreen,
                                                                             Vec2 screenSize) {
    m_placements.clear();
    std::erase_if(m_targets, [](const Entry& e) { return !e.target; });

    const Canvas* canvas = Canvas::RootOf(GetObject());
    const float margin = std::max(0.0f, edgeMargin * (canvas ? canvas->ScaleFactorFor(screenSize) : 1.0f));
    const Vec2 centre = screenSize * 0.5f;
    const Vec2 half = glm::max(centre - Vec2(margin), Vec2(0.0f));

    const float scale = canvas ? canvas->ScaleFactorFor(screenSize) : 1.0f;
    m_avoidRects.clear();
    for (const Ref<Object>& a : avoid)
        if (const Object* o = a.Get(); o && o->activeInHierarchy())
            if (auto r = RectTransform::ScreenRectOf(*o)) m_avoidRects.push_back(*r);
    const auto covered = [&](Vec2 at, float pad) {
        for (const UiRect& r : m_avoidRects)
            if (at.x > r.min.x - pad && at.x < r.max.x + pad && at.y > r.min.y - pad && at.y < r.max.y + pad)
                return true;
        return false;
    };

    for (const Entry& e : m_targets) {
        Object* target = e.target.Get();
        if (!target->activeInHierarchy()) continue;
        const Vec3 p = worldToScreen(target->transform().position());
        const bool behind = p.z < 0.0f;
        const bool inside = !behind && p.x >= 0.0f && p.x <= screenSize.x && p.y >= 0.0f && p.y <= screenSize.y;
        if (inside && !covered(Vec2(p.x, p.y), 0.0f)) continue;
        const float pad = 0.5f * (styles.empty() ? 0.0f : std::max(styles[size_t(e.style)].size.x,
                                                                      styles[size_t(e.style)].size.y)) * scale;
        if (inside) {
            // On screen under a panel: the arrow stands at the panel's edge, on the line from the centre.
            Vec2 d = Vec2(p.x, p.y) - centre;
            if (d == Vec2(0.0f)) continue;
            IndicatorPlacement out;
            out.target = e.target;
            out.style = e.style;
            out.screenPosition = ClearOf(centre, d, 1.0f, pad, covered);
            out.angle = std::atan2(d.y, d.x) * math::kRad2Deg;
            m_placements.push_back(out);
            continue;
        }
        // Behind the camera the projection comes out mirrored through the centre; mirror it back so the
        // arrow points the way the player has to turn.
        Vec2 d = behind ? centre - Vec2(p.x, p.y) : Vec2(p.x, p.y) - centre;
        if (d == Vec2(0.0f)) d = Vec2(0.0f, -1.0f);  // straight behind: point down
        // Scale the direction until it meets the inner rect's border.
        const float tx = d.x != 0.0f ? half.x / std::fabs(d.x) : std::numeric_limits<float>::infinity();
        const float ty = d.y != 0.0f ? half.y / std::fabs(d.y) : std::numeric_limits<float>::infinity();
        IndicatorPlacement out;
        out.target = e.target;
        out.style = e.style;
        out.screenPosition = ClearOf(centre, d, std::min(tx, ty), pad, covered);
        out.angle = std::atan2(d.y, d.x) * math::kRad2Deg;
        m_placements.push_back(out);
    }
    return m_placements;
}

}  // namespace slipway::ui
