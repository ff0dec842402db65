#include "engine/ui/RectTransform.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/Canvas.hpp"

namespace slipway::ui {

void RectTransform::Reflect(ComponentBuilder<RectTransform>& b) {
    SLIPWAY_FIELD(b, anchorMin);
    SLIPWAY_FIELD(b, anchorMax);
    SLIPWAY_FIELD(b, pivot);
    SLIPWAY_FIELD(b, anchoredPosition);
    SLIPWAY_FIELD(b, sizeDelta);
}

void RectTransform::SetAnchoredRect(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

LayoutFrame RectTransform::ChildFrame(const LayoutFrame& parent, const Object& child) {
    // Without a RectTransform the object fills its parent.
    Vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
    if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        anchoredPosition = rt->anchoredPosition;
        sizeDelta = rt->sizeDelta;
    }

    const Vec2 parentSize = parent.rect.Size();
    const Vec2 anchorLo = parent.rect.min + anchorMin * parentSize;
    const Vec2 anchorHi = parent.rect.min + anchorMax * parentSize;
    const Vec2 size = anchorHi - anchorLo + sizeDelta;
    const Vec3& local = child.transform().localPosition();
    const Vec2 pivotPoint = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition + Vec2(local.x, local.y);

    LayoutFrame f;
    f.rect.min = pivotPoint - size * pivot;
    f.rect.max = f.rect.min + size;
    // Scaling about the pivot: a child point x lands at pivot + s * (x - pivot) in the parent's space.
    const Vec3& ls = child.transform().localScale();
    const Vec2 s(ls.x, ls.y);
    f.scale = parent.scale * s;
    f.offset = parent.offset + parent.scale * pivotPoint * (Vec2(1.0f) - s);
    return f;
}

std::optional<LayoutFrame> RectTransform::FrameOf(const Object& object, Canvas** root) {
    // The outermost canvas is the root: try the parent chain first, and only a canvas with no canvas
    // above it starts the layout.
    if (Object* parent = object.parent()) {
        if (auto pf = FrameOf(*parent, root)) return ChildFrame(*pf, object);
    }
    if (Canvas* c = object.GetComponent<Canvas>(); c && c->Enabled()) {
        if (root) *root = c;
        return c->RootFrame();
    }
    return std::nullopt;
}

std::optional<UiRect> RectTransform::CanvasRectOf(const Object& object, Canvas** root) {
    auto f = FrameOf(object, root);
    if (!f) return std::nullopt;
    return f->CanvasRect();
}

std::optional<UiRect> RectTransform::ScreenRectOf(const Object& object) {
    Canvas* root = nullptr;
    auto r = CanvasRectOf(object, &root);
    if (!r) return std::nullopt;
    return UiRect{root->CanvasToScreen(r->min), root->CanvasToScreen(r->max)};
}

}  // namespace slipway::ui
