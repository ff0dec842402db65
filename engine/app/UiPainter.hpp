#pragma once
// UiPainter: draws a world's shown UI canvases over the frame: images with their fills, text, the tints
// of buttons, sliders and toggles, sliders' values, turned elements such as the steering wheel, and the
// off-screen indicator's arrows. Canvases go from the lowest sorting order up; inside one, hierarchy
// order is draw order (later siblings and children cover earlier ones), as hit testing assumes.
//
// It lives in the app layer because it joins two layers that stay apart: the UI toolkit only lays out and
// holds state, the renderer only draws plain data.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.hpp"
#include "engine/render/Canvas2D.hpp"

namespace slipway {

class Object;
class World;

namespace ui {
class Canvas;
class Image;
class Slider;
class Text;
class OffScreenIndicator;
struct LayoutFrame;
}  // namespace ui

class UiPainter {
public:
    // Needs a current GL context.
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // The canvases lay out against Canvas::ScreenSize(), which should be the target's size.
    void Paint(const World& world, const RenderTarget& target);
    std::uint32_t DrawCalls() const { return m_canvas.DrawCalls(); }

private:
    struct Context {
        const ui::Canvas* root = nullptr;
        float scale = 1.0f;         // screen pixels per canvas unit
        float alpha = 1.0f;         // canvas groups above
        float captionShift = 0.0f;  // pixels to the right for captions beside their button's icon
        glm::mat3 transform{1.0f};
    };
    void PaintNode(const Object& object, const ui::LayoutFrame& frame, Context context);
    // Returns how far the captions on the object's children move right to make room for its icon.
    float PaintGraphics(const Object& object, const Rect& rect, const ui::LayoutFrame& frame,
                        const Context& context);
    // `textScale`: screen pixels per text size unit on this object (the canvas scale and the layout's).
    float PaintImage(const ui::Image& image, const Rect& rect, glm::vec4 tint, float textScale,
                     const Context& context);
    float CaptionWidth(const Object& object, float textScale);
    void PaintText(const ui::Text& text, const Rect& rect, const ui::LayoutFrame& frame, glm::vec4 tint,
                   const Context& context);
    void PaintSlider(const ui::Slider& slider, const Rect& rect, glm::vec4 tint, const Context& context);
    void PaintIndicator(ui::OffScreenIndicator& indicator, const Context& context);
    // The keyboard and gamepad focus: a yellow rounded outline around the focused control.
    void PaintFocus(const Object& focus, const Context& context);
    const Texture* TextureFor(const std::string& path);
    Font& FontFor(const std::string& path);

    Canvas2D m_canvas;
    std::shared_ptr<Font> m_defaultFont;
    std::shared_ptr<Font> m_boldFont;
    std::unordered_map<std::string, std::shared_ptr<Texture>> m_textures;
    std::unordered_map<std::string, std::shared_ptr<Font>> m_fonts;
    std::shared_ptr<Texture> m_arrow;
    std::shared_ptr<Texture> m_focusRing;
    std::vector<ui::Canvas*> m_roots;
    std::vector<std::string_view> m_lines;  // the label being drawn, broken into lines
    const World* m_world = nullptr;
};

}  // namespace slipway
