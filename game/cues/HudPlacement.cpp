#include "game/cues/HudPlacement.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/ui/RectTransform.hpp"

namespace slipway::game {

bool HudPlacement::Overlaps(const ui::UiRect& a, const ui::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::optional<ui::UiRect> HudPlacement::ShownRect(const Object* o) {
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    return ui::RectTransform::CanvasRectOf(*o);
}

ui::UiRect HudPlacement::Below(ui::UiRect rect, const std::vector<Ref<Object>>& avoid, const ui::UiRect& bounds,
                               float gap) {
    // Each move only goes down, so a handful of passes settles it.
    for (size_t pass = 0; pass <= avoid.size(); ++pass) {
        bool moved = false;
        for (const Ref<Object>& a : avoid) {
            const auto r = ShownRect(a.Get());
            if (!r || !Overlaps(rect, *r)) continue;
            const float down = rect.max.y - (r->min.y - gap);
            rect.min.y -= down;
            rect.max.y -= down;
            moved = true;
        }
        if (!moved) break;
    }
    if (rect.min.y < bounds.min.y) {
        const float up = bounds.min.y - rect.min.y;
        rect.min.y += up;
        rect.max.y += up;
    }
    return rect;
}

void HudPlacement::Place(Object& o, const ui::UiRect& rect) {
    auto* rt = o.GetComponent<ui::RectTransform>();
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = Vec2(0.0f);
    rt->pivot = Vec2(0.0f);
    rt->anchoredPosition = rect.min;
    rt->sizeDelta = rect.Size();
}

}  // namespace slipway::game
