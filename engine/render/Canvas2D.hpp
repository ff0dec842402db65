#pragma once
// Immediate 2D drawing for the UI: rectangles, images (with fill amounts and nine-slicing), text and
// anti-aliased vector shapes (rounded boxes with border and soft shadow, filled outlines, strokes, arcs)
// in the target's pixel space, origin at the bottom-left.
#include "engine/render/Font.hpp"
#include "engine/render/RenderTarget.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/SpriteBatch.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace slipway {

struct Rect {
    float x = 0.0f, y = 0.0f;  // bottom-left corner
    float width = 0.0f, height = 0.0f;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal fills use Left or Right, vertical ones Bottom or Top; a radial fill starts from the
// given side's midpoint direction.
enum class FillOrigin { Left, Right, Bottom, Top };

struct ImageFill {
    FillMethod method = FillMethod::Horizontal;
    float amount = 1.0f;  // 0..1
    FillOrigin origin = FillOrigin::Left;
    bool clockwise = true;  // radial only
};

// A vertical colour ramp for shapes: `bottom` at y0 and below, `top` at y1 and above (pixels, before the
// canvas transform). Equal colours make a solid fill.
struct ShapePaint {
    glm::vec4 bottom{1.0f}, top{1.0f};
    float y0 = 0.0f, y1 = 0.0f;
    static ShapePaint Solid(glm::vec4 color) { return {color, color, 0.0f, 0.0f}; }
    static ShapePaint Vertical(const Rect& r, glm::vec4 bottom, glm::vec4 top);
    glm::vec4 At(float y) const;
};

// Corner radii in pixels: bottom-left, bottom-right, top-right, top-left. Each is held to half the
// shorter side when drawn.
using CornerRadii = glm::vec4;

// A panel or button face: fill, optional border (drawn inside the rect) and soft drop shadow.
struct BoxStyle {
    ShapePaint fill;
    CornerRadii radii{0.0f};
    float borderWidth = 0.0f;
    glm::vec4 borderColor{0.0f};
    float shadowBlur = 0.0f;       // pixels of soft edge
    glm::vec2 shadowOffset{0.0f};  // pixels, +y is up
    glm::vec4 shadowColor{0.0f};
};

// Draws are batched until the texture or clip changes; End() draws what is left. Later draws cover
// earlier ones.
class Canvas2D {
public:
    // Needs a current GL context.
    Canvas2D();
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    // Binds the target and draws over what it holds (no clearing).
    void Begin(const RenderTarget& target);
    void End();
    glm::ivec2 Size() const { return {m_target.width, m_target.height}; }

    // An affine transform (pixels to pixels) applied to everything drawn after it, e.g. to turn a
    // steering wheel about its centre. Clip rectangles are not transformed.
    void SetTransform(const glm::mat3& transform) { m_transform = transform; }
    static glm::mat3 Rotation(float degrees, glm::vec2 pivot);

    void DrawRect(const Rect& rect, glm::vec4 color);
    // uvRect: x, y, width, height in texture coordinates. A null texture draws the tint alone.
    void DrawImage(const Rect& rect, const Texture* texture, glm::vec4 tint = glm::vec4(1.0f),
                   glm::vec4 uvRect = {0.0f, 0.0f, 1.0f, 1.0f});
    void DrawImageFilled(const Rect& rect, const Texture* texture, glm::vec4 tint, const ImageFill& fill,
                         glm::vec4 uvRect = {0.0f, 0.0f, 1.0f, 1.0f});
    // Nine-slice: `border` is left, bottom, right, top in texture pixels; corners keep their size.
    void DrawImageSliced(const Rect& rect, const Texture* texture, glm::vec4 tint, glm::vec4 border);
    // `origin` is the bottom-left of the box Font::Measure gives.
    void DrawText(Font& font, std::string_view text, glm::vec2 origin, float pixelSize, glm::vec4 color);

    // Shapes. Edges get a one-pixel soft fringe, so they look smooth without multisampling.
    // A filled outline is drawn as a fan from its centroid: it must be convex or star-shaped about that
    // point (a star, a rounded box, a circle), in either winding. `feather` widens the soft edge (shadows).
    void FillPath(std::span<const glm::vec2> outline, const ShapePaint& paint, float feather = 1.0f);
    void FillPath(std::span<const glm::vec2> outline, glm::vec4 color) {
        FillPath(outline, ShapePaint::Solid(color));
    }
    // A line of `width` pixels through the points (butt ends; joins are mitred, long mitres are cut).
    void StrokePath(std::span<const glm::vec2> points, bool closed, float width, glm::vec4 color);
    void FillRoundedRect(const Rect& rect, CornerRadii radii, const ShapePaint& paint, float feather = 1.0f);
    void FillCircle(glm::vec2 centre, float radius, glm::vec4 color);
    // Degrees anticlockwise from +x; a full turn draws a ring.
    void StrokeArc(glm::vec2 centre, float radius, float fromDegrees, float toDegrees, float width,
                   glm::vec4 color);
    void DrawBox(const Rect& rect, const BoxStyle& style);
    // An image inside a rounded box (a thumbnail): the texture spans the rect, the corners are cut round.
    void DrawRoundedImage(const Rect& rect, CornerRadii radii, const Texture* texture, glm::vec4 tint);
    // Outline builders for the shapes above; the points stay valid until the next builder call.
    std::span<const glm::vec2> RoundedRectPath(const Rect& rect, CornerRadii radii);
    std::span<const glm::vec2> CirclePath(glm::vec2 centre, float radius);
    std::span<const glm::vec2> ArcPath(glm::vec2 centre, float radius, float fromDegrees, float toDegrees);
    // A five-pointed star with a point straight up; `inner` is the valleys' radius over the points'.
    std::span<const glm::vec2> StarPath(glm::vec2 centre, float radius, float inner = 0.45f);

    // Nested clips intersect. Pops beyond the pushes are ignored with a log line.
    void PushClip(const Rect& rect);
    void PopClip();

    std::uint32_t DrawCalls() const { return m_batch.DrawCalls(); }

private:
    void ApplyClip();
    // `ringOnly`: the soft edge without the middle, for a shadow whose middle the box covers anyway.
    void FillOutline(std::span<const glm::vec2> outline, const ShapePaint& paint, float feather,
                     const Texture* texture, const Rect* uvSpan, bool ringOnly = false);
    void Polygon(const glm::vec2* points, const glm::vec2* uvs, int count, glm::u8vec4 color);
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::u8vec4 color);

    Shader m_shader;
    int m_viewProjection = -1;
    SpriteBatch m_batch;
    RenderTarget m_target;
    glm::mat3 m_transform{1.0f};
    std::vector<glm::ivec4> m_clips;
    std::vector<GlyphQuad> m_glyphs;
    std::vector<glm::vec2> m_path, m_inner, m_outer, m_normals;
    bool m_begun = false;
};

}  // namespace slipway
