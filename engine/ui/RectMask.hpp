#pragma once
// RectMask: clips its object's subtree, for drawing and for presses, to a rect: the rect of `area` when
// set (a still window over a row that slides, such as a carousel of cards), else the object's own.
// Controls wholly outside it are hidden from the pointer and from keyboard navigation.
#include <optional>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/UiRect.hpp"

namespace slipway::ui {

class RectMask : public Component {
public:
    Ref<Object> area;

    static void Reflect(ComponentBuilder<RectMask>& b);

    // The clip in root-canvas units; empty when the area is not laid out on a canvas.
    std::optional<UiRect> ClipRect() const;
    // The innermost enabled mask's clip over `object` (on it or an ancestor), intersected with the
    // outer ones; empty when nothing clips it.
    static std::optional<UiRect> ClipOf(const Object& object);
    static UiRect Intersect(const UiRect& a, const UiRect& b);
};

}  // namespace slipway::ui
