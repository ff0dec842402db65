#pragma once
// UiIcons: the theme's icons drawn as filled vector shapes on the 2D canvas, so they stay sharp at every
// screen size. Each fits the square `box`; `cut` is the colour of the face under it, used for holes
// (a lens, a keyhole); `unit` is screen pixels per canvas unit, so thin strokes never drop below 2 units.
#include <glm/glm.hpp>

#include "engine/render/Canvas2D.hpp"
#include "engine/ui/Theme.hpp"

namespace slipway {

void DrawUiIcon(Canvas2D& canvas, ui::Icon icon, const Rect& box, glm::vec4 color, glm::vec4 cut, float unit);

}  // namespace slipway
