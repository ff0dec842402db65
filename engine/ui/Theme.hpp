#pragma once
// Theme: the one look every widget is drawn in. Content names a style on an Image (panels, buttons, the
// controls' tracks and knobs), an icon, and a text style on a Text; the theme holds their colours, corner
// radii, borders, shadows and the type scale. Sizes are canvas units (the 1920x1080 reference).
//
// The palette: dark translucent panels, white text, yellow for what the player works (sliders, knobs,
// the wheel), green for go and goals, red for stop and danger.
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/MathUtil.hpp"

namespace slipway::ui {

enum class Style {
    None = 0,     // a plain rectangle in the image's colour, as before styles
    Panel,        // HUD and dialog panels
    Card,         // level cards
    Overlay,      // a full-screen dim behind a screen
    Button,       // the main action of a screen (blue)
    ButtonGo,     // go, start, next, agree, resume (green)
    ButtonStop,   // stop, exit, danger (red)
    ButtonQuiet,  // back, close, secondary actions (dark with a light rim)
    ButtonVideo,  // watch a video (orange)
    HudButton,    // the HUD's round-cornered icon buttons
    Control,      // a control the player works (yellow)
    Pad,          // the steering buttons and other dark touch pads
    Track,        // a slider's rail
    Knob,         // a slider's yellow knob
    Bar,          // a progress bar's trough
    BarFill,      // a progress bar's fill (its image colour shows)
    Swatch,       // a colour to choose: the image colour with a white rim
    Badge,        // a small label or tag
    Highlight,    // the yellow frame round the chosen option
    Thumbnail,    // a picture with rounded corners
    Shade,        // a dark veil over a card (a locked level)
    Band,         // a dark strip that fades out at its edges, behind a title over a picture
};

enum class Icon {
    None = 0,
    Pause,
    Info,
    Camera,
    SoundOn,
    SoundOff,
    MusicOn,
    MusicOff,
    Back,
    Next,
    Settings,
    Close,
    Home,
    Restart,
    Lock,
    Video,
    Hook,
    Play,
    Star,
    StarEmpty,
    SteeringWheel,
    Accelerator,
    Brake,
    Gear,
    Left,
    Right,
    Tilt,
    Spray,
    Weld,
    Check,
    Logo,
    Grip,
};

enum class TextStyle { None = 0, Display, Title, Heading, Value, Button, Body, Label, Small };

}  // namespace slipway::ui

namespace slipway {
template <>
struct EnumNames<ui::Style> {
    static std::vector<EnumValue> Get();
};
template <>
struct EnumNames<ui::Icon> {
    static std::vector<EnumValue> Get();
};
template <>
struct EnumNames<ui::TextStyle> {
    static std::vector<EnumValue> Get();
};
}  // namespace slipway

namespace slipway::ui {

struct StyleLook {
    Color top{1, 1, 1, 1}, bottom{1, 1, 1, 1};  // fill, top to bottom
    bool tinted = false;  // the image's colour is the fill (swatches, bar fills) instead of a tint over it
    float radius = 0.0f;  // corner radius; held to half the shorter side, so a large one makes a pill
    float borderWidth = 0.0f;
    Color border{0, 0, 0, 0};
    float shadowBlur = 0.0f;
    Vec2 shadowOffset{0.0f, 0.0f};
    Color shadow{0, 0, 0, 0};
    Color icon{1, 1, 1, 1};   // an icon drawn on this face
    float iconScale = 0.56f;  // icon size over the face's shorter side
    float softEdge = 0.0f;    // the face fades out over this far at its edges instead of ending sharply
};

struct TextLook {
    int size = 32;
    bool bold = false;
    bool shadow = false;  // a soft dark copy under the text, for text over the 3D view
};

class Theme {
public:
    static const StyleLook& Of(Style style);
    static const TextLook& Of(TextStyle style);

    // The palette, for widgets drawn in code.
    static constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kTextMuted{0.70f, 0.75f, 0.80f, 1.0f};
    static constexpr Color kYellow{1.0f, 0.78f, 0.10f, 1.0f};
    static constexpr Color kGreen{0.19f, 0.75f, 0.36f, 1.0f};
    static constexpr Color kRed{0.90f, 0.28f, 0.23f, 1.0f};
    static constexpr Color kPanel{0.08f, 0.11f, 0.15f, 0.86f};
    static constexpr Color kInk{0.10f, 0.11f, 0.13f, 1.0f};  // dark marks on yellow
};

}  // namespace slipway::ui
