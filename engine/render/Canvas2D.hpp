#pragma once
// Immediate 2D drawing for the UI: rectangles, images (with fill amounts and nine-slicing) and text
// in the target's pixel space, origin at the bottom-left.
#include "engine/render/Font.hpp"
#include "engine/render/RenderTarget.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/SpriteBatch.hpp"

#include <glm/glm.hpp>

#include <cstdint>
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

    // Nested clips intersect. Pops beyond the pushes are ignored with a log line.
    void PushClip(const Rect& rect);
    void PopClip();

    std::uint32_t DrawCalls() const { return m_batch.DrawCalls(); }

private:
    void ApplyClip();
    void Polygon(const glm::vec2* points, const glm::vec2* uvs, int count, glm::u8vec4 color);
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::u8vec4 color);

    Shader m_shader;
    int m_viewProjection = -1;
    SpriteBatch m_batch;
    RenderTarget m_target;
    glm::mat3 m_transform{1.0f};
    std::vector<glm::ivec4> m_clips;
    std::vector<GlyphQuad> m_glyphs;
    bool m_begun = false;
};

}  // namespace slipway
