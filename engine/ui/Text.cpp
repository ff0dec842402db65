#include "engine/ui/Text.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"

namespace slipway::ui {

void Text::Reflect(ComponentBuilder<Text>& b) {
    ReflectGraphic(b);
    SLIPWAY_FIELD(b, text);
    SLIPWAY_FIELD(b, fontSize);
    SLIPWAY_FIELD(b, alignment);
    SLIPWAY_FIELD(b, font);
    SLIPWAY_FIELD(b, textStyle);
    SLIPWAY_FIELD(b, bold);
    SLIPWAY_FIELD(b, shadow);
    SLIPWAY_FIELD(b, wrap);
    SLIPWAY_METHOD(b, SetText);
}

void Text::Awake() {
    if (fontSize <= 0) {
        Log::Error("Text on '{}': fontSize must be positive, got {}; using {}", GetObject().name(), fontSize,
                   kDefaultFontSize);
        fontSize = kDefaultFontSize;
    }
}

}  // namespace slipway::ui
