#pragma once
// Text: a label. It keeps the string, size, colour and alignment; the renderer lays out the glyphs.
#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/Theme.hpp"

namespace slipway::ui {

enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace slipway::ui

namespace slipway {
template <>
struct EnumNames<ui::TextAlignment> {
    static std::vector<EnumValue> Get() {
        return {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
    }
};
}  // namespace slipway

namespace slipway::ui {

class Text : public Graphic {
public:
    static constexpr int kDefaultFontSize = 32;

    std::string text;
    int fontSize = kDefaultFontSize;  // canvas units
    TextAlignment alignment = TextAlignment::UpperLeft;
    // A content font file; empty means the engine's UI font (DejaVu Sans).
    std::string font;
    // A step of the theme's type scale: its size and weight replace fontSize and the font.
    TextStyle textStyle = TextStyle::None;
    // Bold DejaVu Sans for a label without a text style.
    bool bold = false;
    // A soft dark copy under a label without a text style, so it reads over the 3D view (a styled label
    // takes its style's).
    bool shadow = false;
    // Long lines break between words to stay inside the rect's width.
    bool wrap = false;

    static void Reflect(ComponentBuilder<Text>& b);
    void SetText(const std::string& value) { text = value; }

    void Awake() override;
};

}  // namespace slipway::ui
