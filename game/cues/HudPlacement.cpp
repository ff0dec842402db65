#include "game/cues/HudPlacement.hpp"

#include <algorithm>
#include <functional>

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

ui::UiRect HudPlacement::Below(ui::UiRect rect, const std::vector<Ref<Object>>& avoid,
                               const ui::UiRect& bounds, float gap) {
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

std::optional<ui::UiRect> HudPlacement::Fit(const ui::UiRect& rect, const std::vector<Ref<Object>>& avoid,
                                            const ui::UiRect& bounds, float minHeight, float gap) {
    const float height = rect.Size().y, width = rect.Size().x;
    if (!(height > 0.0f) || !(width > 0.0f)) return std::nullopt;
    // The obstacles that share the widest x-range the rect can have.
    // Placed every frame: the lists keep their storage (the HUD runs on the main thread only).
    static thread_local std::vector<ui::UiRect> blocks;
    static thread_local std::vector<float> tops;
    blocks.clear();
    tops.clear();
    for (const Ref<Object>& a : avoid)
        if (auto r = ShownRect(a.Get()); r && r->min.x < rect.max.x && rect.min.x < r->max.x)
            blocks.push_back(*r);
    // Candidate tops: where it was authored, and just under each obstacle; the highest that fits wins.
    tops.push_back(std::min(rect.max.y, bounds.max.y));
    for (const ui::UiRect& b : blocks)
        if (b.min.y - gap < rect.max.y) tops.push_back(b.min.y - gap);
    std::sort(tops.begin(), tops.end(), std::greater<>());
    std::optional<ui::UiRect> best;
    float bestHeight = 0.0f;
    for (float top : tops) {
        float floor = bounds.min.y;
        bool blocked = false;
        for (const ui::UiRect& b : blocks) {
            if (b.min.y < top && top < b.max.y) blocked = true;
            if (b.max.y <= top) floor = std::max(floor, b.max.y + gap);
        }
        const float room = top - floor;
        if (blocked || room <= 0.0f) continue;
        const float h = std::min(height, room);
        if (h >= height) return ui::UiRect{{rect.min.x, top - height}, {rect.max.x, top}};
        if (h > bestHeight) {
            bestHeight = h;
            best = ui::UiRect{{rect.min.x, top - h}, {rect.min.x + width * h / height, top}};
        }
    }
    if (best && bestHeight >= minHeight) return best;
    return std::nullopt;
}

void HudPlacement::Place(Object& o, const ui::UiRect& rect) {
    auto* rt = o.GetComponent<ui::RectTransform>();
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = Vec2(0.0f);
    rt->pivot = Vec2(0.0f);
    rt->anchoredPosition = rect.min;
    rt->sizeDelta = rect.Size();
    // The rect is measured on the screen as it is now: it holds in either orientation.
    rt->portrait = ui::PortraitLayout{};
}

}  // namespace slipway::game
