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

float StartAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right:
            return 0.0f;
        case FillOrigin::Top:
            return 90.0f;
        case FillOrigin::Left:
            return 180.0f;
        case FillOrigin::Bottom:
            return 270.0f;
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
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_shader.Use();
    Shader::Set(m_viewProjection,
                glm::orthoLH_NO(0.0f, float(target.width), 0.0f, float(target.height), -1.0f, 1.0f));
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

void Canvas2D::DrawRect(const Rect& rect, glm::vec4 color) {
    DrawImage(rect, nullptr, color);
}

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
    if (fill.method == FillMethod::Horizontal) {
        if (fill.origin == FillOrigin::Right)
            min.x = max.x - r.width * amount;
        else
            max.x = min.x + r.width * amount;
        Quad(min, max, UvAt(r, uv, min), UvAt(r, uv, max), color);
        return;
    }
    if (fill.method == FillMethod::Vertical) {
        if (fill.origin == FillOrigin::Top)
            min.y = max.y - r.height * amount;
        else
            max.y = min.y + r.height * amount;
        Quad(min, max, UvAt(r, uv, min), UvAt(r, uv, max), color);
        return;
    }
    // Radial: a fan from the centre through the rectangle's edge, corner by corner.
    const glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    const float sweep = amount * 360.0f, start = StartAngle(fill.origin),
                turn = fill.clockwise ? -1.0f : 1.0f;
    const auto edgePoint = [&](float degrees) {
        const glm::vec2 d(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees)));
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    std::array<glm::vec2, 7> points;
    std::array<float, 4> cornerOffsets;
    int corners = 0;
    const glm::vec2 cornerDirs[4] = {
        {half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
    for (const glm::vec2& c : cornerDirs) {
        const float angle = glm::degrees(std::atan2(c.y, c.x));
        const float offset = std::fmod((angle - start) * turn + 720.0f, 360.0f);
        if (offset > 0.0f && offset < sweep) cornerOffsets[size_t(corners++)] = offset;
    }
    for (int i = 1; i < corners; ++i)  // at most four: insertion sort
        for (int k = i; k > 0 && cornerOffsets[size_t(k)] < cornerOffsets[size_t(k - 1)]; --k)
            std::swap(cornerOffsets[size_t(k)], cornerOffsets[size_t(k - 1)]);
    int n = 0;
    points[size_t(n++)] = centre;
    points[size_t(n++)] = edgePoint(start);
    for (int i = 0; i < corners; ++i)
        points[size_t(n++)] = edgePoint(start + turn * cornerOffsets[size_t(i)]);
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

void Canvas2D::DrawText(Font& font, std::string_view text, glm::vec2 origin, float pixelSize,
                        glm::vec4 color) {
    m_glyphs.clear();
    const Texture* atlas = font.Layout(text, pixelSize, origin, m_glyphs);
    if (!atlas) return;
    m_batch.SetTexture(atlas);
    const glm::u8vec4 c = SpriteBatch::Pack(color);
    for (const GlyphQuad& g : m_glyphs) Quad(g.min, g.max, g.uvMin, g.uvMax, c);
}

void Canvas2D::PushClip(const Rect& rect) {
    glm::ivec4 clip(int(std::floor(rect.x)), int(std::floor(rect.y)), int(std::ceil(rect.x + rect.width)),
                    int(std::ceil(rect.y + rect.height)));  // x0, y0, x1, y1
    if (!m_clips.empty()) {
        const glm::ivec4& outer = m_clips.back();
        clip = {std::max(clip.x, outer.x), std::max(clip.y, outer.y), std::min(clip.z, outer.z),
                std::min(clip.w, outer.w)};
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

namespace slipway {
namespace {

constexpr float kPi = 3.14159265358979f;

glm::vec2 Perp(glm::vec2 v) {
    return {v.y, -v.x};
}

// Segments for an arc of `degrees` at `radius` pixels: about one per 7 pixels of length (a third of a pixel
// off the true curve at the UI's usual radii), so curves stay round
// at every size without spending vertices on small ones.
int ArcSegments(float radius, float degrees) {
    const float length = std::abs(glm::radians(degrees)) * std::max(radius, 0.0f);
    // At least one segment per 30 degrees, so small circles (a dot, a knob) stay round too.
    const int least = std::max(2, int(std::ceil(std::abs(degrees) / 30.0f)));
    return std::clamp(int(std::ceil(length / 7.0f)), least, 64);
}

}  // namespace

ShapePaint ShapePaint::Vertical(const Rect& r, glm::vec4 bottom, glm::vec4 top) {
    return {bottom, top, r.y, r.y + r.height};
}

glm::vec4 ShapePaint::At(float y) const {
    if (y1 <= y0) return bottom;
    return glm::mix(bottom, top, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
}

std::span<const glm::vec2> Canvas2D::RoundedRectPath(const Rect& r, CornerRadii radii) {
    m_path.clear();
    const float limit = std::max(0.0f, std::min(r.width, r.height) * 0.5f);
    const glm::vec4 rad = glm::clamp(radii, glm::vec4(0.0f), glm::vec4(limit));
    // Anticlockwise from the bottom-left corner; each corner's arc turns a quarter.
    const glm::vec2 corners[4] = {{r.x + rad.x, r.y + rad.x},
                                  {r.x + r.width - rad.y, r.y + rad.y},
                                  {r.x + r.width - rad.z, r.y + r.height - rad.z},
                                  {r.x + rad.w, r.y + r.height - rad.w}};
    const float start[4] = {180.0f, 270.0f, 0.0f, 90.0f};
    for (int c = 0; c < 4; ++c) {
        const float radius = rad[c];
        if (radius < 0.5f) {
            const glm::vec2 sharp[4] = {
                {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
            m_path.push_back(sharp[c]);
            continue;
        }
        const int n = ArcSegments(radius, 90.0f);
        for (int i = 0; i <= n; ++i) {
            const float a = glm::radians(start[c] + 90.0f * float(i) / float(n));
            m_path.push_back(corners[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return m_path;
}

std::span<const glm::vec2> Canvas2D::ArcPath(glm::vec2 centre, float radius, float from, float to) {
    m_path.clear();
    const int n = ArcSegments(radius, to - from);
    for (int i = 0; i <= n; ++i) {
        const float a = glm::radians(from + (to - from) * float(i) / float(n));
        m_path.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return m_path;
}

std::span<const glm::vec2> Canvas2D::CirclePath(glm::vec2 centre, float radius) {
    ArcPath(centre, radius, 0.0f, 360.0f);
    m_path.pop_back();  // the end meets the start
    return m_path;
}

std::span<const glm::vec2> Canvas2D::StarPath(glm::vec2 centre, float radius, float inner) {
    m_path.clear();
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * 0.5f + float(i) * kPi / 5.0f;
        const float r = i % 2 == 0 ? radius : radius * inner;
        m_path.push_back(centre + r * glm::vec2(std::cos(a), std::sin(a)));
    }
    return m_path;
}

void Canvas2D::FillPath(std::span<const glm::vec2> outline, const ShapePaint& paint, float feather) {
    FillOutline(outline, paint, feather, nullptr, nullptr);
}

void Canvas2D::DrawRoundedImage(const Rect& rect, CornerRadii radii, const Texture* texture, glm::vec4 tint) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    FillOutline(RoundedRectPath(rect, radii), ShapePaint::Solid(tint), 1.0f, texture, &rect);
}

void Canvas2D::FillOutline(std::span<const glm::vec2> outline, const ShapePaint& paint, float feather,
                           const Texture* texture, const Rect* uvSpan, bool ringOnly) {
    const int n = int(outline.size());
    if (!m_begun || n < 3) return;
    m_batch.SetTexture(texture);
    // Winding decides which side of an edge is outside.
    float area = 0.0f;
    glm::vec2 centre(0.0f);
    for (int i = 0; i < n; ++i) {
        const glm::vec2 a = outline[size_t(i)], b = outline[size_t((i + 1) % n)];
        area += a.x * b.y - b.x * a.y;
        centre += a;
    }
    centre /= float(n);
    const float side = area >= 0.0f ? 1.0f : -1.0f;
    const float half = std::max(feather, 0.01f) * 0.5f;
    m_inner.resize(size_t(n));
    m_outer.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const glm::vec2 p = outline[size_t(i)];
        const glm::vec2 prev = outline[size_t((i + n - 1) % n)], next = outline[size_t((i + 1) % n)];
        const glm::vec2 e0 = p - prev, e1 = next - p;
        const glm::vec2 n0 = glm::length(e0) > 1e-5f ? Perp(glm::normalize(e0)) * side : glm::vec2(0.0f);
        const glm::vec2 n1 = glm::length(e1) > 1e-5f ? Perp(glm::normalize(e1)) * side : glm::vec2(0.0f);
        glm::vec2 m = n0 + n1;
        if (glm::length(m) < 1e-5f) m = n0 + n1 + glm::vec2(1e-3f);
        m = glm::normalize(m);
        // Mitre: the offset that keeps both edges `half` away, held to four times that at sharp points.
        const float cosine = std::max(glm::dot(m, glm::length(n0) > 0.0f ? n0 : n1), 0.25f);
        const glm::vec2 offset = m * (half / cosine);
        m_inner[size_t(i)] = p - offset;
        m_outer[size_t(i)] = p + offset;
    }
    const auto vertex = [&](glm::vec2 p, float alpha, glm::vec2 colourAt) {
        const glm::vec3 t = m_transform * glm::vec3(p, 1.0f);
        glm::vec4 c = paint.At(colourAt.y);
        c.a *= alpha;
        const glm::vec2 uv = uvSpan ? UvAt(*uvSpan, {0.0f, 0.0f, 1.0f, 1.0f}, colourAt) : glm::vec2(0.0f);
        return BatchVertex{{t.x, t.y, 0.0f}, uv, SpriteBatch::Pack(c)};
    };
    // In chunks the batch can hold: each outline point costs 9 vertices.
    constexpr int kChunk = 1024;
    const BatchVertex middle = vertex(centre, 1.0f, centre);
    for (int begin = 0; begin < n; begin += kChunk) {
        const int end = std::min(n, begin + kChunk);
        BatchVertex* v = m_batch.Reserve(std::size_t(end - begin) * (ringOnly ? 6 : 9));
        for (int i = begin; i < end; ++i) {
            const int j = (i + 1) % n;
            const glm::vec2 pi = outline[size_t(i)], pj = outline[size_t(j)];
            const BatchVertex ii = vertex(m_inner[size_t(i)], 1.0f, pi),
                              ij = vertex(m_inner[size_t(j)], 1.0f, pj);
            const BatchVertex oi = vertex(m_outer[size_t(i)], 0.0f, pi),
                              oj = vertex(m_outer[size_t(j)], 0.0f, pj);
            if (!ringOnly) {
                *v++ = middle;
                *v++ = ii;
                *v++ = ij;
            }
            *v++ = ii;
            *v++ = oi;
            *v++ = oj;
            *v++ = ii;
            *v++ = oj;
            *v++ = ij;
        }
    }
}

void Canvas2D::StrokePath(std::span<const glm::vec2> points, bool closed, float width, glm::vec4 color) {
    const int n = int(points.size());
    if (!m_begun || n < 2 || width <= 0.0f) return;
    m_batch.SetTexture(nullptr);
    // A hairline keeps a one-pixel fringe and fades instead of thinning below a pixel.
    const float core = std::max(width * 0.5f - 0.5f, 0.0f), edge = std::max(width * 0.5f + 0.5f, 1.0f);
    const float alpha = std::min(width, 1.0f);
    m_normals.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const bool first = i == 0 && !closed, last = i == n - 1 && !closed;
        const glm::vec2 p = points[size_t(i)];
        const glm::vec2 prev = first ? p : points[size_t((i + n - 1) % n)];
        const glm::vec2 next = last ? p : points[size_t((i + 1) % n)];
        const glm::vec2 e0 = p - prev, e1 = next - p;
        const glm::vec2 n0 = glm::length(e0) > 1e-5f ? Perp(glm::normalize(e0)) : glm::vec2(0.0f);
        const glm::vec2 n1 = glm::length(e1) > 1e-5f ? Perp(glm::normalize(e1)) : glm::vec2(0.0f);
        glm::vec2 m = n0 + n1;
        if (glm::length(m) < 1e-5f) {
            m_normals[size_t(i)] = glm::vec2(0.0f);
            continue;
        }
        m = glm::normalize(m);
        const float cosine = std::max(glm::dot(m, glm::length(n0) > 0.0f ? n0 : n1), 0.3f);
        m_normals[size_t(i)] = m / cosine;
    }
    const glm::u8vec4 solid = SpriteBatch::Pack(color * glm::vec4(1, 1, 1, alpha));
    const glm::u8vec4 clear = SpriteBatch::Pack(color * glm::vec4(1, 1, 1, 0));
    const auto at = [&](glm::vec2 p, glm::u8vec4 c) {
        const glm::vec3 t = m_transform * glm::vec3(p, 1.0f);
        return BatchVertex{{t.x, t.y, 0.0f}, {0.0f, 0.0f}, c};
    };
    const int segments = closed ? n : n - 1;
    for (int s = 0; s < segments; ++s) {
        const int i = s, j = (s + 1) % n;
        const glm::vec2 a = points[size_t(i)], b = points[size_t(j)];
        const glm::vec2 na = m_normals[size_t(i)], nb = m_normals[size_t(j)];
        // Rails from left edge to right edge: fringe, core, core, fringe.
        const float offsets[4] = {edge, core, -core, -edge};
        const glm::u8vec4 colours[4] = {clear, solid, solid, clear};
        BatchVertex* v = m_batch.Reserve(18);
        for (int k = 0; k < 3; ++k) {
            const BatchVertex a0 = at(a + na * offsets[k], colours[k]),
                              a1 = at(a + na * offsets[k + 1], colours[k + 1]);
            const BatchVertex b0 = at(b + nb * offsets[k], colours[k]),
                              b1 = at(b + nb * offsets[k + 1], colours[k + 1]);
            *v++ = a0;
            *v++ = b0;
            *v++ = b1;
            *v++ = a0;
            *v++ = b1;
            *v++ = a1;
        }
    }
}

void Canvas2D::FillRoundedRect(const Rect& rect, CornerRadii radii, const ShapePaint& paint, float feather) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    FillPath(RoundedRectPath(rect, radii), paint, feather);
}

void Canvas2D::FillCircle(glm::vec2 centre, float radius, glm::vec4 color) {
    if (radius <= 0.0f) return;
    FillPath(CirclePath(centre, radius), ShapePaint::Solid(color));
}

void Canvas2D::StrokeArc(glm::vec2 centre, float radius, float from, float to, float width, glm::vec4 color) {
    if (std::abs(to - from) >= 359.99f) {
        StrokePath(CirclePath(centre, radius), true, width, color);
        return;
    }
    StrokePath(ArcPath(centre, radius, from, to), false, width, color);
}

void Canvas2D::DrawBox(const Rect& r, const BoxStyle& style) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    if (style.shadowColor.a > 0.0f) {
        // The soft edge straddles the box's outline, widened by half the blur, so the shadow peeks out
        // around it and fades to nothing.
        // Only the soft edge is drawn when the box covers the shadow's middle (an opaque fill over an offset
        // smaller than the blur): on a software rasteriser each blended pixel costs.
        const float blur = std::max(style.shadowBlur, 1.0f);
        const float grow = blur * 0.5f;
        const Rect s{r.x + style.shadowOffset.x - grow * 0.5f, r.y + style.shadowOffset.y - grow * 0.5f,
                     r.width + grow, r.height + grow};
        const bool covered = std::min(style.fill.top.a, style.fill.bottom.a) >= 0.8f &&
                             glm::length(style.shadowOffset) <= blur * 0.75f;
        if (s.width > 0.0f && s.height > 0.0f)
            FillOutline(RoundedRectPath(s, style.radii + glm::vec4(grow * 0.5f)),
                        ShapePaint::Solid(style.shadowColor), blur, nullptr, nullptr, covered);
    }
    if (style.fill.bottom.a > 0.0f || style.fill.top.a > 0.0f) FillRoundedRect(r, style.radii, style.fill);
    if (style.borderWidth > 0.0f && style.borderColor.a > 0.0f) {
        // A ring inside the edge, drawn over the fill so a clear face keeps a clear middle.
        const float b = std::min(style.borderWidth, std::min(r.width, r.height) * 0.5f);
        const Rect inner{r.x + b * 0.5f, r.y + b * 0.5f, r.width - b, r.height - b};
        StrokePath(RoundedRectPath(inner, glm::max(style.radii - glm::vec4(b * 0.5f), glm::vec4(0.0f))), true,
                   b, style.borderColor);
    }
}

}  // namespace slipway
