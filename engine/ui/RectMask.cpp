#include "engine/ui/RectMask.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/RectTransform.hpp"

namespace slipway::ui {

void RectMask::Reflect(ComponentBuilder<RectMask>& b) {
    SLIPWAY_FIELD(b, area);
}

std::optional<UiRect> RectMask::ClipRect() const {
    const Object* a = area.Get();
    return RectTransform::CanvasRectOf(a ? *a : GetObject());
}

UiRect RectMask::Intersect(const UiRect& a, const UiRect& b) {
    UiRect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    r.max = glm::max(r.max, r.min);
    return r;
}

std::optional<UiRect> RectMask::ClipOf(const Object& object) {
    std::optional<UiRect> clip;
    for (const Object* o = &object; o; o = o->parent())
        if (const RectMask* m = o->GetComponent<RectMask>(); m && m->Enabled())
            if (auto r = m->ClipRect()) clip = clip ? Intersect(*clip, *r) : *r;
    return clip;
}

}  // namespace slipway::ui
