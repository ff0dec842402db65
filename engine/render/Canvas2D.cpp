/*
 * Turns UI draw calls into coloured, textured triangles in the target's pixel space and hands them
 * to a sprite batch. Begin sets up GL state for flat, blended drawing and End flushes and puts
 * that state back, so shapes outside the pair are dropped. Each shape picks its texture first and
 * then goes through Polygon, which applies the current transform on the CPU while writing
 * vertices; a new transform therefore needs no flush. Clips work through GL's scissor test, which
 * acts at draw time, so changing one flushes the batch first.
 */
#include "engine/render/Canvas2D.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/BuiltinShaders.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace slipway {
namespace {

// Maps a pixel position in r to the matching place in uvRect, so a partial fill crops the image
// instead of squeezing it. With r.x = 100, width 200 and p.x = 150, t.x is 0.25; a uvRect starting
// at 0.5 and 0.5 wide then gives 0.625. The small minimum avoids dividing by zero for an empty
// rectangle.
glm::vec2 UvAt(const Rect& r, glm::vec4 uvRect, glm::vec2 p) {
    const glm::vec2 t((p.x - r.x) / std::max(r.width, 1e-6f), (p.y - r.y) / std::max(r.height, 1e-6f));
    return glm::vec2(uvRect) + t * glm::vec2(uvRect.z, uvRect.w);
}

// Angles are counterclockwise degrees from the +x axis with y up, as cos and sin expect in
// edgePoint.
float StartAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right: return 0.0f;
        case FillOrigin::Top: return 90.0f;
        case FillOrigin::Left: return 180.0f;
        case FillOrigin::Bottom: return 270.0f;
    }
    return 90.0f;
}

}  // namespace

Canvas2D::Canvas2D() {
    if (m_shader.Build("canvas", BuiltinShaders::ColorVertex, BuiltinShaders::ColorFragment)) {
        m_shader.Use();
        // A sampler uniform is stored in the program, so setting texture unit 0 once is enough.
        Shader::Set(m_shader.Uniform("u_mainTexture"), 0);
        m_viewProjection = m_shader.Uniform("u_viewProjection");
        glUseProgram(0);
    }
    m_clips.reserve(16);
}

Canvas2D::~Canvas2D() = default;

glm::mat3 Canvas2D::Rotation(float degrees, glm::vec2 pivot) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    // Positive degrees turn clockwise on screen, the way a dial or wheel reads.
    const glm::mat3 toOrigin(1, 0, 0, 0, 1, 0, -pivot.x, -pivot.y, 1);
    // glm takes columns, so this gives x' = c*x + s*y and y' = -s*x + c*y: at 90 degrees the point
    // (1, 0) goes to (0, -1), from right to bottom.
    const glm::mat3 rotate(c, -s, 0, s, c, 0, 0, 0, 1);
    const glm::mat3 back(1, 0, 0, 0, 1, 0, pivot.x, pivot.y, 1);
    return back * rotate * toOrigin;
}

void Canvas2D::Begin(const RenderTarget& target) {
    m_target = target;
    m_begun = true;
    // Clips and transform do not carry over from an earlier Begin, even if pushes were left
    // without pops.
    m_clips.clear();
    m_transform = glm::mat3(1.0f);
    m_batch.ResetDrawCalls();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha uses GL_ONE for the source so coverage adds up properly: half-transparent over opaque
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would leave 0.75 in the target.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_shader.Use();
    Shader::Set(m_viewProjection, glm::orthoLH_NO(0.0f, float(target.width), 0.0f, float(target.height), -1.0f, 1.0f));
}

void Canvas2D::End() {
    if (!m_begun) return;
    // Must come before the state changes below, because the waiting triangles still need blending
    // and the current scissor.
    m_batch.Flush();
    m_begun = false;
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

void Canvas2D::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::u8vec4 color) {
    const glm::vec2 points[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    Polygon(points, uvs, 4, color);
}

// Splits the outline into a fan of count - 2 triangles around point 0, so every other point must
// be in straight view of that one. Seven points make 5 triangles, or 15 vertices, and the loop
// fills exactly the number reserved.
void Canvas2D::Polygon(const glm::vec2* points, const glm::vec2* uvs, int count, glm::u8vec4 color) {
    if (!m_begun || count < 3) return;
    BatchVertex* v = m_batch.Reserve(std::size_t(count - 2) * 3);
    const auto at = [&](int i) {
        const glm::vec3 p = m_transform * glm::vec3(points[i], 1.0f);
        return BatchVertex{{p.x, p.y, 0.0f}, uvs[i], color};
    };
    for (int i = 1; i + 1 < count; ++i) {
        *v++ = at(0);
        *v++ = at(i);
        *v++ = at(i + 1);
    }
}

void Canvas2D::DrawRect(const Rect& rect, glm::vec4 color) { DrawImage(rect, nullptr, color); }

void Canvas2D::DrawImage(const Rect& r, const Texture* texture, glm::vec4 tint, glm::vec4 uv) {
    m_batch.SetTexture(texture);
    Quad({r.x, r.y}, {r.x + r.width, r.y + r.height}, glm::vec2(uv), glm::vec2(uv) + glm::vec2(uv.z, uv.w),
         SpriteBatch::Pack(tint));
}

void Canvas2D::DrawImageFilled(const Rect& r, const Texture* texture, glm::vec4 tint, const ImageFill& fill,
                               glm::vec4 uv) {
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (amount >= 1.0f) return DrawImage(r, texture, tint, uv);
    m_batch.SetTexture(texture);
    const glm::u8vec4 color = SpriteBatch::Pack(tint);
    glm::vec2 min(r.x, r.y), max(r.x + r.width, r.y + r.height);
    // Any origin but Right fills from the left. For x = 100, width 200 and amount 0.25, Right
    // moves min.x to 250 and the others move max.x to 150.
    if (fill.method == FillMethod::Horizontal) {
        if (fill.origin == FillOrigin::Right) min.x = max.x - r.width * amount;
        else max.x = min.x + r.width * amount;
        Quad(min, max, UvAt(r, uv, min), UvAt(r, uv, max), color);
        return;
    }
    if (fill.method == FillMethod::Vertical) {
        if (fill.origin == FillOrigin::Top) min.y = max.y - r.height * amount;
        else max.y = min.y + r.height * amount;
        Quad(min, max, UvAt(r, uv, min), UvAt(r, uv, max), color);
        return;
    }
    // Radial: a fan from the centre through the rectangle's edge, corner by corner.
    const glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    const float sweep = amount * 360.0f, start = StartAngle(fill.origin), turn = fill.clockwise ? -1.0f : 1.0f;
    // Follows a ray from the centre to whichever side it meets first. With half = (40, 20), 45
    // degrees gives tx = 56.6 and ty = 28.3, so it ends on the top side at (20, 20) from the
    // centre. A ray parallel to a side gets a huge distance for it, so the other side wins.
    const auto edgePoint = [&](float degrees) {
        const glm::vec2 d(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)));
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    // Room for the centre, the start point, up to four corners and the end point.
    std::array<glm::vec2, 7> points;
    std::array<float, 4> cornerOffsets;
    int corners = 0;
    const glm::vec2 cornerDirs[4] = {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
    for (const glm::vec2& c : cornerDirs) {
        const float angle = glm::degrees(std::atan2(c.y, c.x));
        // Degrees from the start to this corner in the turning direction; adding 720 keeps fmod's
        // input positive. On a square filled clockwise from Top, the top-right corner is at (45 -
        // 90) * -1 = 45 and the top-left one at 315, so a quarter fill (sweep 90) takes in only
        // the first.
        const float offset = std::fmod((angle - start) * turn + 720.0f, 360.0f);
        if (offset > 0.0f && offset < sweep) cornerOffsets[size_t(corners++)] = offset;
    }
    // Corners were visited counterclockwise from the top right, but the fan needs them in sweep
    // order or its triangles would overlap.
    for (int i = 1; i < corners; ++i)  // at most four: insertion sort
        for (int k = i; k > 0 && cornerOffsets[size_t(k)] < cornerOffsets[size_t(k - 1)]; --k)
            std::swap(cornerOffsets[size_t(k)], cornerOffsets[size_t(k - 1)]);
    int n = 0;
    points[size_t(n++)] = centre;
    points[size_t(n++)] = edgePoint(start);
    for (int i = 0; i < corners; ++i) points[size_t(n++)] = edgePoint(start + turn * cornerOffsets[size_t(i)]);
    points[size_t(n++)] = edgePoint(start + turn * sweep);
    std::array<glm::vec2, 7> uvs;
    for (int i = 0; i < n; ++i) uvs[size_t(i)] = UvAt(r, uv, points[size_t(i)]);
    Polygon(points.data(), uvs.data(), n, color);
}

void Canvas2D::DrawImageSliced(const Rect& r, const Texture* texture, glm::vec4 tint, glm::vec4 border) {
    m_batch.SetTexture(texture);
    const glm::vec2 texSize = texture ? glm::vec2(texture->Width(), texture->Height()) : glm::vec2(1.0f);
    glm::vec4 b = glm::max(border, glm::vec4(0.0f));
    // Squeeze the borders when the rectangle is smaller than they are.
    const float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
    // When borders of 20 + 20 meet a width of 30, sx is 0.75 and both side columns become 15 wide,
    // leaving no middle. The texture coordinates below keep the full borders, so corners shrink
    // whole instead of being cut.
    const float xs[4] = {r.x, r.x + b.x * sx, r.x + r.width - b.z * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y * sy, r.y + r.height - b.w * sy, r.y + r.height};
    const float us[4] = {0.0f, b.x / texSize.x, 1.0f - b.z / texSize.x, 1.0f};
    const float vs[4] = {0.0f, b.y / texSize.y, 1.0f - b.w / texSize.y, 1.0f};
    const glm::u8vec4 color = SpriteBatch::Pack(tint);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as those of a zero border or a squeezed-out middle.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
        }
}

void Canvas2D::DrawText(Font& font, std::string_view text, glm::vec2 origin, float pixelSize, glm::vec4 color) {
    // Layout appends, so the last text's quads must go first; keeping the vector as a member
    // reuses its memory.
    m_glyphs.clear();
    const Texture* atlas = font.Layout(text, pixelSize, origin, m_glyphs);
    if (!atlas) return;
    m_batch.SetTexture(atlas);
    const glm::u8vec4 c = SpriteBatch::Pack(color);
    for (const GlyphQuad& g : m_glyphs) Quad(g.min, g.max, g.uvMin, g.uvMax, c);
}

void Canvas2D::PushClip(const Rect& rect) {
    // Rounds outwards so partly covered pixels stay visible: x = 10.4 with width 5.2 becomes 10 to
    // 16.
    glm::ivec4 clip(int(std::floor(rect.x)), int(std::floor(rect.y)), int(std::ceil(rect.x + rect.width)),
                    int(std::ceil(rect.y + rect.height)));  // x0, y0, x1, y1
    if (!m_clips.empty()) {
        const glm::ivec4& outer = m_clips.back();
        // Clips that do not overlap leave x1 below x0 or y1 below y0. Further nesting can only
        // keep that, so the clip stays empty until it is popped.
        clip = {std::max(clip.x, outer.x), std::max(clip.y, outer.y), std::min(clip.z, outer.z), std::min(clip.w, outer.w)};
    }
    m_clips.push_back(clip);
    ApplyClip();
}

void Canvas2D::PopClip() {
    if (m_clips.empty()) {
        Log::Error("canvas: PopClip without a matching PushClip, ignored");
        return;
    }
    m_clips.pop_back();
    ApplyClip();
}

void Canvas2D::ApplyClip() {
    m_batch.Flush();
    if (m_clips.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const glm::ivec4& c = m_clips.back();
    glEnable(GL_SCISSOR_TEST);
    // glScissor rejects negative sizes; clamping to 0 makes an empty clip hide everything.
    glScissor(c.x, c.y, std::max(c.z - c.x, 0), std::max(c.w - c.y, 0));
}

}  // namespace slipway
