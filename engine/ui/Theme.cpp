#include "engine/ui/Theme.hpp"

#include <array>

namespace slipway {

std::vector<EnumValue> EnumNames<ui::Style>::Get() {
    return {{"None", 0},     {"Panel", 1},      {"Card", 2},        {"Overlay", 3},     {"Button", 4},
            {"ButtonGo", 5}, {"ButtonStop", 6}, {"ButtonQuiet", 7}, {"ButtonVideo", 8}, {"HudButton", 9},
            {"Control", 10}, {"Pad", 11},       {"Track", 12},      {"Knob", 13},       {"Bar", 14},
            {"BarFill", 15}, {"Swatch", 16},    {"Badge", 17},      {"Highlight", 18},  {"Thumbnail", 19},
            {"Shade", 20},   {"Band", 21}};
}

std::vector<EnumValue> EnumNames<ui::Icon>::Get() {
    return {{"None", 0},           {"Pause", 1},        {"Info", 2},     {"Camera", 3},   {"SoundOn", 4},
            {"SoundOff", 5},       {"MusicOn", 6},      {"MusicOff", 7}, {"Back", 8},     {"Next", 9},
            {"Settings", 10},      {"Close", 11},       {"Home", 12},    {"Restart", 13}, {"Lock", 14},
            {"Video", 15},         {"Hook", 16},        {"Play", 17},    {"Star", 18},    {"StarEmpty", 19},
            {"SteeringWheel", 20}, {"Accelerator", 21}, {"Brake", 22},   {"Gear", 23},    {"Left", 24},
            {"Right", 25},         {"Tilt", 26},        {"Spray", 27},   {"Weld", 28},    {"Check", 29},
            {"Logo", 30},          {"Grip", 31}};
}

std::vector<EnumValue> EnumNames<ui::TextStyle>::Get() {
    return {{"None", 0},   {"Display", 1}, {"Title", 2}, {"Heading", 3}, {"Value", 4},
            {"Button", 5}, {"Body", 6},    {"Label", 7}, {"Small", 8}};
}

}  // namespace slipway

namespace slipway::ui {
namespace {

constexpr Color Hex(unsigned rgb, float a = 1.0f) {
    return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
            a};
}

// A raised face: lighter at the top, a soft shadow below.
StyleLook Face(Color top, Color bottom, float radius, Color icon = Theme::kText) {
    StyleLook s;
    s.top = top;
    s.bottom = bottom;
    s.radius = radius;
    s.shadowBlur = 18.0f;
    s.shadowOffset = {0.0f, -6.0f};
    s.shadow = {0.0f, 0.0f, 0.0f, 0.35f};
    s.icon = icon;
    return s;
}

std::array<StyleLook, 22> MakeStyles() {
    std::array<StyleLook, 22> s{};
    const auto at = [&s](Style style) -> StyleLook& { return s[size_t(style)]; };
    at(Style::None) = StyleLook{};
    StyleLook panel = Face(Hex(0x1d2836, 0.88f), Hex(0x111821, 0.88f), 28.0f);
    panel.borderWidth = 2.0f;
    panel.border = Hex(0xffffff, 0.10f);
    at(Style::Panel) = panel;
    StyleLook card = Face(Hex(0x233142, 0.96f), Hex(0x151e29, 0.96f), 36.0f);
    card.borderWidth = 3.0f;
    card.border = Hex(0xffffff, 0.14f);
    card.shadowBlur = 40.0f;
    card.shadowOffset = {0.0f, -14.0f};
    card.shadow = {0.0f, 0.0f, 0.0f, 0.5f};
    at(Style::Card) = card;
    StyleLook overlay;
    overlay.top = Hex(0x0c1118, 0.80f);
    overlay.bottom = Hex(0x05080c, 0.92f);
    at(Style::Overlay) = overlay;
    at(Style::Button) = Face(Hex(0x4a9cf5), Hex(0x2567c9), 26.0f);
    at(Style::ButtonGo) = Face(Hex(0x43d16f), Hex(0x1f9a48), 26.0f);
    at(Style::ButtonStop) = Face(Hex(0xf0604f), Hex(0xbf3025), 26.0f);
    StyleLook quiet = Face(Hex(0x334356, 0.95f), Hex(0x1e2a37, 0.95f), 26.0f);
    quiet.borderWidth = 3.0f;
    quiet.border = Hex(0xffffff, 0.22f);
    at(Style::ButtonQuiet) = quiet;
    at(Style::ButtonVideo) = Face(Hex(0xffa53a), Hex(0xe0700f), 26.0f);
    StyleLook hud = Face(Hex(0x243244, 0.88f), Hex(0x131b25, 0.88f), 30.0f);
    hud.borderWidth = 3.0f;
    hud.border = Hex(0xffffff, 0.25f);
    hud.iconScale = 0.5f;
    at(Style::HudButton) = hud;
    at(Style::Control) = Face(Hex(0xffd84a), Hex(0xf2a900), 26.0f, Theme::kInk);
    StyleLook pad = Face(Hex(0x2a394b, 0.9f), Hex(0x161f2a, 0.9f), 40.0f, Theme::kYellow);
    pad.borderWidth = 3.0f;
    pad.border = Hex(0xffffff, 0.18f);
    at(Style::Pad) = pad;
    StyleLook track;
    track.top = Hex(0x070b10, 0.75f);
    track.bottom = Hex(0x161f2a, 0.75f);
    track.radius = 1000.0f;
    track.borderWidth = 2.0f;
    track.border = Hex(0xffffff, 0.12f);
    at(Style::Track) = track;
    StyleLook knob = Face(Hex(0xffdb55), Hex(0xf0a300), 22.0f, Theme::kInk);
    knob.borderWidth = 3.0f;
    knob.border = Hex(0xfff3c4, 0.9f);
    knob.shadowBlur = 14.0f;
    knob.shadowOffset = {0.0f, -5.0f};
    knob.shadow = {0.0f, 0.0f, 0.0f, 0.5f};
    at(Style::Knob) = knob;
    StyleLook bar;
    bar.top = Hex(0x05080c, 0.7f);
    bar.bottom = Hex(0x111821, 0.7f);
    bar.radius = 1000.0f;
    bar.borderWidth = 2.0f;
    bar.border = Hex(0xffffff, 0.15f);
    at(Style::Bar) = bar;
    StyleLook fill;
    fill.tinted = true;
    fill.top = Hex(0xffffff);
    fill.bottom = Hex(0xc8c8c8);
    fill.radius = 1000.0f;
    at(Style::BarFill) = fill;
    StyleLook swatch = Face(Hex(0xffffff), Hex(0xdedede), 16.0f);
    swatch.tinted = true;
    swatch.borderWidth = 4.0f;
    swatch.border = Hex(0xffffff, 0.9f);
    at(Style::Swatch) = swatch;
    StyleLook badge;
    badge.top = Hex(0xffd84a);
    badge.bottom = Hex(0xf2a900);
    badge.radius = 12.0f;
    badge.icon = Theme::kInk;
    at(Style::Badge) = badge;
    StyleLook highlight;
    highlight.top = highlight.bottom = Hex(0x000000, 0.0f);
    highlight.radius = 30.0f;
    highlight.borderWidth = 5.0f;
    highlight.border = Theme::kYellow;
    at(Style::Highlight) = highlight;
    StyleLook thumbnail;
    thumbnail.radius = 22.0f;
    thumbnail.borderWidth = 3.0f;
    thumbnail.border = Hex(0xffffff, 0.2f);
    at(Style::Thumbnail) = thumbnail;
    StyleLook shade;
    shade.top = Hex(0x05080c, 0.62f);
    shade.bottom = Hex(0x05080c, 0.78f);
    shade.radius = 36.0f;
    shade.iconScale = 0.26f;
    at(Style::Shade) = shade;
    StyleLook band;
    band.top = Hex(0x0a0f16, 0.55f);
    band.bottom = Hex(0x0a0f16, 0.75f);
    band.softEdge = 160.0f;
    at(Style::Band) = band;
    return s;
}

const std::array<StyleLook, 22>& Styles() {
    static const std::array<StyleLook, 22> styles = MakeStyles();
    return styles;
}

// The type scale: each step about 1.25 to 1.5 times the one below.
constexpr TextLook kTextLooks[] = {
    {32, false, false},  // None: the label's own size
    {150, true, true},   // Display: the game's name
    {80, true, true},    // Title: a screen's title
    {56, true, true},    // Heading: a card's or panel's heading
    {60, true, true},    // Value: the timer and other numbers read at a glance
    {40, true, false},   // Button
    {36, false, false},  // Body
    {30, true, true},    // Label: captions under controls
    {26, false, false},  // Small
};

}  // namespace

const StyleLook& Theme::Of(Style style) {
    const auto& styles = Styles();
    const size_t i = size_t(style);
    return i < styles.size() ? styles[i] : styles[0];
}

const TextLook& Theme::Of(TextStyle style) {
    const size_t i = size_t(style);
    return i < std::size(kTextLooks) ? kTextLooks[i] : kTextLooks[0];
}

}  // namespace slipway::ui
