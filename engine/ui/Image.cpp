#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"

namespace slipway::ui {

void Image::Reflect(ComponentBuilder<Image>& b) {
    ReflectGraphic(b);
    SLIPWAY_FIELD(b, sprite);
    SLIPWAY_FIELD(b, fillMethod);
    SLIPWAY_FIELD(b, fillOrigin);
    SLIPWAY_FIELD(b, fillClockwise);
    SLIPWAY_FIELD(b, style);
    SLIPWAY_FIELD(b, icon);
    SLIPWAY_FIELD(b, cropToFit);
    b.Field<&Image::m_fillAmount>("fillAmount");
    SLIPWAY_METHOD(b, SetFillAmount);
    SLIPWAY_METHOD(b, SetSprite);
}

void Image::SetFillAmount(float amount) {
    m_fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Awake() {
    SetFillAmount(m_fillAmount);  // content may hold any number
    const bool sideways = fillOrigin == ImageFillOrigin::Left || fillOrigin == ImageFillOrigin::Right;
    if (fillMethod == ImageFillMethod::Horizontal && !sideways) {
        Log::Error("Image on '{}': a Horizontal fill starts at Left or Right; using Left",
                   GetObject().name());
        fillOrigin = ImageFillOrigin::Left;
    } else if (fillMethod == ImageFillMethod::Vertical && sideways) {
        Log::Error("Image on '{}': a Vertical fill starts at Bottom or Top; using Bottom",
                   GetObject().name());
        fillOrigin = ImageFillOrigin::Bottom;
    }
}

}  // namespace slipway::ui
