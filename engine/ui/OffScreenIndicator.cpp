#include "engine/ui/OffScreenIndicator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace slipway::ui {

void IndicatorStyle::Reflect(TypeBuilder<IndicatorStyle>& b) {
    SLIPWAY_FIELD(b, sprite);
    SLIPWAY_FIELD(b, color);
    SLIPWAY_FIELD(b, size);
}

void OffScreenIndicator::Reflect(ComponentBuilder<OffScreenIndicator>& b) {
    SLIPWAY_FIELD(b, styles);
    SLIPWAY_FIELD(b, edgeMargin);
    SLIPWAY_FIELD(b, avoid);
    SLIPWAY_FIELD(b, showWith);
}

OffScreenIndicator::FreeRect OffScreenIndicator::FreeArea(Vec2 screenSize) const {
    FreeRect free{Vec2(0.0f), screenSize};
    const Canvas* canvas = Canvas::RootOf(GetObject());
    const float scale = canvas ? canvas->ScaleFactorFor(screenSize) : 1.0f;
    for (const Ref<Object>& ref : avoid) {
        const Object* o = ref.Get();
        if (!o || !o->activeInHierarchy()) continue;
        const auto r = RectTransform::CanvasRectOf(*o);
        if (!r) continue;
        const Vec2 lo = r->min * scale, hi = r->max * scale;
        if (hi.x <= free.min.x || lo.x >= free.max.x || hi.y <= free.min.y || lo.y >= free.max.y) continue;
        // Cut the free rect past the object on whichever side leaves the most room.
        const FreeRect cuts[4] = {{{free.min.x, hi.y}, free.max},
                                  {free.min, {free.max.x, lo.y}},
                                  {{hi.x, free.min.y}, free.max},
                                  {free.min, {lo.x, free.max.y}}};
        float best = -1.0f;
        FreeRect chosen = free;
        for (const FreeRect& c : cuts) {
            const Vec2 size = glm::max(c.max - c.min, Vec2(0.0f));
            if (size.x * size.y > best) {
                best = size.x * size.y;
                chosen = c;
            }
        }
        free = chosen;
    }
    return free;
}

int OffScreenIndicator::ClampStyle(int style) {
    if (styles.empty()) {
        if (!m_reportedNoStyles)
            Log::Error(
                "OffScreenIndicator on '{}': `styles` is empty; arrows use style 0 and need one to be drawn",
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

bool OffScreenIndicator::HasTarget(const Object& target) const {
    return StyleOf(target) >= 0;
}

int OffScreenIndicator::StyleOf(const Object& target) const {
    for (const Entry& e : m_targets)
        if (e.target.Get() == &target) return e.style;
    // Cannot clash with a stored style, which is at least 0; HasTarget relies on this.
    return -1;
}

const std::vector<IndicatorPlacement>& OffScreenIndicator::ComputePlacements(
    const WorldToScreen& worldToScreen, Vec2 screenSize) {
    m_placements.clear();
    std::erase_if(m_targets, [](const Entry& e) { return !e.target; });
    if (showWith && !showWith->activeInHierarchy()) return m_placements;

    const Canvas* canvas = Canvas::RootOf(GetObject());
    const float margin = std::max(0.0f, edgeMargin * (canvas ? canvas->ScaleFactorFor(screenSize) : 1.0f));
    const FreeRect free = FreeArea(screenSize);
    const Vec2 centre = (free.min + free.max) * 0.5f;
    const Vec2 half = glm::max((free.max - free.min) * 0.5f - Vec2(margin), Vec2(0.0f));

    for (const Entry& e : m_targets) {
        Object* target = e.target.Get();
        if (!target->activeInHierarchy()) continue;
        const Vec3 p = worldToScreen(target->transform().position());
        const bool behind = p.z < 0.0f;
        if (!behind && p.x >= free.min.x && p.x <= free.max.x && p.y >= free.min.y && p.y <= free.max.y)
            continue;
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
        out.screenPosition = centre + d * std::min(tx, ty);
        out.angle = std::atan2(d.y, d.x) * math::kRad2Deg;
        m_placements.push_back(out);
    }
    return m_placements;
}

}  // namespace slipway::ui
