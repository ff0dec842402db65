#pragma once
// Image: a sprite (or a plain colour rectangle) with an optional partial fill for progress bars and
// round gauges. Drawing-agnostic: it names the sprite and describes the fill; the renderer draws it.
#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/Theme.hpp"

namespace slipway::ui {

// None draws the whole image. The linear fills reveal it from one side, the radial one sweeps around
// the centre starting from the side named by the origin.
enum class ImageFillMethod { None = 0, Horizontal, Vertical, Radial360 };
// Horizontal fills start at Left or Right, vertical ones at Bottom or Top; radial ones at any side.
enum class ImageFillOrigin { Left = 0, Right, Bottom, Top };

}  // namespace slipway::ui

namespace slipway {
template <>
struct EnumNames<ui::ImageFillMethod> {
    static std::vector<EnumValue> Get() {
        return {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial360", 3}};
    }
};
template <>
struct EnumNames<ui::ImageFillOrigin> {
    static std::vector<EnumValue> Get() { return {{"Left", 0}, {"Right", 1}, {"Bottom", 2}, {"Top", 3}}; }
};
}  // namespace slipway

namespace slipway::ui {

class Image : public Graphic {
public:
    // Content-relative texture path; empty draws the colour alone.
    std::string sprite;
    ImageFillMethod fillMethod = ImageFillMethod::None;
    ImageFillOrigin fillOrigin = ImageFillOrigin::Left;
    bool fillClockwise = true;  // radial only
    // A theme style draws the image as a shaped face (rounded, bordered, shadowed) instead of a plain
    // rectangle; the image's colour tints it (or is its fill, for styles that say so).
    Style style = Style::None;
    // A drawn icon: on a styled face in the style's icon colour, or alone in the image's colour.
    Icon icon = Icon::None;
    // The sprite keeps its proportions and fills the rect, its overflow cut off (a backdrop picture).
    bool cropToFit = false;

    static void Reflect(ComponentBuilder<Image>& b);

    float fillAmount() const { return m_fillAmount; }
    // Clamped to 0 … 1; a value that is not a number (a 0/0 progress) reads as 0.
    void SetFillAmount(float amount);
    void SetSprite(const std::string& path) { sprite = path; }

    void Awake() override;

private:
    float m_fillAmount = 1.0f;
};

}  // namespace slipway::ui
