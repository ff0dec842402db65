#pragma once
// HudPlacement: puts one of the cue widgets (the step guidance, the hook view) in the part of the screen
// the HUD's panels leave free: it starts from the widget's authored place and moves it down past every
// shown panel it would cover, keeping it on the screen. Rects are in root-canvas units.
#include <optional>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/ui/UiRect.hpp"

namespace slipway {
class Object;
}

namespace slipway::game {

class HudPlacement {
public:
    // The rect placed below the shown rects of `avoid` it overlaps, at most `gap` units under each;
    // clamped to `bounds` at the bottom (then it may overlap: the screen is full).
    static ui::UiRect Below(ui::UiRect rect, const std::vector<Ref<Object>>& avoid, const ui::UiRect& bounds,
                            float gap = 12.0f);
    // The highest place at or below `rect` where it fits between the shown rects of `avoid` (those across
    // its width), keeping its left edge; where no gap is tall enough it shrinks about its top-left corner,
    // keeping its shape, down to `minHeight`. Nothing when even that does not fit.
    static std::optional<ui::UiRect> Fit(const ui::UiRect& rect, const std::vector<Ref<Object>>& avoid,
                                         const ui::UiRect& bounds, float minHeight, float gap = 12.0f);
    static bool Overlaps(const ui::UiRect& a, const ui::UiRect& b);
    // The object's rect in root-canvas units while it is shown, else nothing.
    static std::optional<ui::UiRect> ShownRect(const Object* o);
    // Sets a RectTransform on a full-canvas parent (anchored bottom-left) to cover `rect`.
    static void Place(Object& o, const ui::UiRect& rect);
};

}  // namespace slipway::game
