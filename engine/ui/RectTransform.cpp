#include "engine/ui/RectTransform.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/Canvas.hpp"

namespace slipway::ui {

void PortraitLayout::Reflect(TypeBuilder<PortraitLayout>& b) {
    SLIPWAY_FIELD(b, anchorMin);
    SLIPWAY_FIELD(b, anchorMax);
    SLIPWAY_FIELD(b, pivot);
    SLIPWAY_FIELD(b, anchoredPosition);
    SLIPWAY_FIELD(b, sizeDelta);
}

bool PortraitLayout::Any() const {
    return IsSet(anchorMin) || IsSet(anchorMax) || IsSet(pivot) || IsSet(anchoredPosition) ||
           IsSet(sizeDelta);
}

void RectTransform::Reflect(ComponentBuilder<RectTransform>& b) {
    SLIPWAY_FIELD(b, anchorMin);
    SLIPWAY_FIELD(b, anchorMax);
    SLIPWAY_FIELD(b, pivot);
    SLIPWAY_FIELD(b, anchoredPosition);
    SLIPWAY_FIELD(b, sizeDelta);
    SLIPWAY_FIELD(b, portrait);
}

RectTransform::Placement RectTransform::PlacementFor(bool portraitLayout) const {
    Placement p{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta};
    if (!portraitLayout) return p;
    auto pick = [](Vec2& field, Vec2 over) {
        if (PortraitLayout::IsSet(over)) field = over;
    };
    pick(p.anchorMin, portrait.anchorMin);
    pick(p.anchorMax, portrait.anchorMax);
    pick(p.pivot, portrait.pivot);
    pick(p.anchoredPosition, portrait.anchoredPosition);
    pick(p.sizeDelta, portrait.sizeDelta);
    return p;
}

bool RectTransform::InPortrait() const {
    const Canvas* root = Canvas::RootOf(GetObject());
    return root && root->IsPortrait();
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
        const Placement p = rt->PlacementFor(parent.portrait);
        anchorMin = p.anchorMin;
        anchorMax = p.anchorMax;
        pivot = p.pivot;
        anchoredPosition = p.anchoredPosition;
        sizeDelta = p.sizeDelta;
    }

    const Vec2 parentSize = parent.rect.Size();
    const Vec2 anchorLo = parent.rect.min + anchorMin * parentSize;
    const Vec2 anchorHi = parent.rect.min + anchorMax * parentSize;
    const Vec2 size = anchorHi - anchorLo + sizeDelta;
    const Vec3& local = child.transform().localPosition();
    const Vec2 pivotPoint =
        anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition + Vec2(local.x, local.y);

    LayoutFrame f;
    f.portrait = parent.portrait;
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
