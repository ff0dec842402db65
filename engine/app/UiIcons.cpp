#include "engine/app/UiIcons.hpp"

#include <array>
#include <cmath>

namespace slipway {
namespace {

// Icon space: the box's centre is 0, its edges are -1 and 1.
struct Pen {
    Canvas2D& c;
    glm::vec2 centre;
    float h;     // pixels per icon unit
    float unit;  // pixels per canvas unit
    glm::vec4 color, cut;

    glm::vec2 P(float x, float y) const { return centre + h * glm::vec2(x, y); }
    float W(float w) const { return std::max(w * h, 2.0f * unit); }
    Rect R(float x0, float y0, float x1, float y1) const {
        return {centre.x + x0 * h, centre.y + y0 * h, (x1 - x0) * h, (y1 - y0) * h};
    }
    void Box(float x0, float y0, float x1, float y1, float radius, glm::vec4 col) const {
        c.FillRoundedRect(R(x0, y0, x1, y1), glm::vec4(radius * h), ShapePaint::Solid(col));
    }
    void Box(float x0, float y0, float x1, float y1, float radius) const {
        Box(x0, y0, x1, y1, radius, color);
    }
    void Dot(float x, float y, float r, glm::vec4 col) const { c.FillCircle(P(x, y), r * h, col); }
    void Dot(float x, float y, float r) const { Dot(x, y, r, color); }
    template <size_t N>
    void Poly(const std::array<glm::vec2, N>& pts, glm::vec4 col) const {
        std::array<glm::vec2, N> px;
        for (size_t i = 0; i < N; ++i) px[i] = P(pts[i].x, pts[i].y);
        c.FillPath(px, col);
    }
    template <size_t N>
    void Poly(const std::array<glm::vec2, N>& pts) const {
        Poly(pts, color);
    }
    template <size_t N>
    void Line(const std::array<glm::vec2, N>& pts, float w, glm::vec4 col) const {
        std::array<glm::vec2, N> px;
        for (size_t i = 0; i < N; ++i) px[i] = P(pts[i].x, pts[i].y);
        c.StrokePath(px, false, W(w), col);
    }
    template <size_t N>
    void Line(const std::array<glm::vec2, N>& pts, float w) const {
        Line(pts, w, color);
    }
    void Arc(float x, float y, float r, float from, float to, float w, glm::vec4 col) const {
        c.StrokeArc(P(x, y), r * h, from, to, W(w), col);
    }
    void Arc(float x, float y, float r, float from, float to, float w) const {
        Arc(x, y, r, from, to, w, color);
    }
};

glm::vec4 Shade(glm::vec4 c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
glm::vec4 Lighten(glm::vec4 c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

void Speaker(const Pen& p) {
    p.Poly(std::array<glm::vec2, 6>{
        {{-0.9f, -0.3f}, {-0.45f, -0.3f}, {0.05f, -0.75f}, {0.05f, 0.75f}, {-0.45f, 0.3f}, {-0.9f, 0.3f}}});
}

void Note(const Pen& p) {
    p.Dot(-0.42f, -0.55f, 0.27f);
    p.Dot(0.52f, -0.4f, 0.27f);
    p.Box(-0.22f, -0.55f, -0.06f, 0.62f, 0.02f);
    p.Box(0.72f, -0.4f, 0.88f, 0.78f, 0.02f);
    p.Poly(std::array<glm::vec2, 4>{{{-0.22f, 0.45f}, {0.88f, 0.62f}, {0.88f, 0.9f}, {-0.22f, 0.75f}}});
}

void Chevron(const Pen& p, float dir) {
    p.Line(std::array<glm::vec2, 3>{{{-0.25f * dir, 0.72f}, {0.38f * dir, 0.0f}, {-0.25f * dir, -0.72f}}},
           0.3f);
}

void Arrow(const Pen& p, float dir) {
    p.Poly(std::array<glm::vec2, 3>{{{0.9f * dir, 0.0f}, {0.1f * dir, 0.72f}, {0.1f * dir, -0.72f}}});
    p.Box(dir > 0 ? -0.8f : 0.0f, -0.22f, dir > 0 ? 0.0f : 0.8f, 0.22f, 0.06f);
}

void Slash(const Pen& p) {
    p.Line(std::array<glm::vec2, 2>{{{-0.85f, 0.85f}, {0.85f, -0.85f}}}, 0.3f, p.cut);
    p.Line(std::array<glm::vec2, 2>{{{-0.85f, 0.85f}, {0.85f, -0.85f}}}, 0.14f);
}

void Star(const Pen& p, bool filled) {
    const auto outline = p.c.StarPath(p.centre + glm::vec2(0.0f, -0.04f * p.h), 0.98f * p.h, 0.46f);
    std::array<glm::vec2, 10> pts;
    for (size_t i = 0; i < pts.size(); ++i) pts[i] = outline[i];
    if (filled) {
        p.c.FillPath(pts, ShapePaint{Shade(p.color, 0.86f), Lighten(p.color, 0.25f), p.centre.y - p.h,
                                     p.centre.y + p.h});
        p.c.StrokePath(pts, true, p.W(0.06f), Shade(p.color, 0.7f));
    } else {
        p.c.FillPath(pts, p.color);
        p.c.StrokePath(pts, true, p.W(0.05f), glm::vec4(1.0f, 1.0f, 1.0f, 0.5f * p.color.a + 0.3f));
    }
}

void Wheel(const Pen& p) {
    const glm::vec4 rim = p.color, accent{1.0f, 0.78f, 0.10f, p.color.a};
    p.Arc(0, 0, 0.84f, 0, 360, 0.26f, Shade(rim, 0.75f));
    p.Arc(0, 0, 0.84f, 0, 360, 0.18f, rim);
    p.Arc(0, 0, 0.9f, 30, 150, 0.05f, Lighten(rim, 0.35f));  // a highlight along the top of the rim
    for (float a : {180.0f, 0.0f, 270.0f}) {
        const glm::vec2 d(std::cos(glm::radians(a)), std::sin(glm::radians(a)));
        p.Line(std::array<glm::vec2, 2>{{{d.x * 0.2f, d.y * 0.2f}, {d.x * 0.78f, d.y * 0.78f}}}, 0.2f, rim);
    }
    p.Dot(0, 0, 0.3f, Shade(rim, 0.75f));
    p.Dot(0, 0, 0.24f, accent);
    p.Box(-0.1f, 0.7f, 0.1f, 0.98f, 0.05f, accent);  // straight-ahead mark
}

void Pedal(const Pen& p, float halfWidth, float halfHeight) {
    const glm::vec4 face = p.color, dark = Shade(p.color, 0.6f);
    BoxStyle box;
    box.fill = ShapePaint::Vertical(p.R(-halfWidth, -halfHeight, halfWidth, halfHeight), Shade(face, 0.8f),
                                    Lighten(face, 0.15f));
    box.radii = glm::vec4(0.22f * p.h);
    box.borderWidth = p.W(0.05f);
    box.borderColor = dark;
    box.shadowBlur = 0.25f * p.h;
    box.shadowOffset = {0.0f, -0.08f * p.h};
    box.shadowColor = {0.0f, 0.0f, 0.0f, 0.45f * p.color.a};
    p.c.DrawBox(p.R(-halfWidth, -halfHeight, halfWidth, halfHeight), box);
    const int ribs = halfHeight > 0.8f ? 6 : 4;
    for (int i = 0; i < ribs; ++i) {
        const float y = -halfHeight + 0.28f + (2.0f * halfHeight - 0.56f) * float(i) / float(ribs - 1);
        p.Box(-halfWidth + 0.18f, y - 0.045f, halfWidth - 0.18f, y + 0.045f, 0.045f, dark);
    }
}

void Gear(const Pen& p) {
    // A lever in its gate: the gate slot, the stick and the knob.
    p.Box(-0.16f, -0.85f, 0.16f, 0.85f, 0.16f, Shade(p.color, 0.35f));
    p.Line(std::array<glm::vec2, 2>{{{0.0f, -0.55f}, {0.0f, 0.3f}}}, 0.14f, Shade(p.color, 0.8f));
    p.Dot(0.0f, 0.45f, 0.36f, Shade(p.color, 0.7f));
    p.Dot(0.0f, 0.48f, 0.3f, p.color);
}

void Cog(const Pen& p) {
    // Eight teeth, each a flat top between two valley points.
    std::array<glm::vec2, 32> pts;
    const float angles[4] = {-17.0f, -10.0f, 10.0f, 17.0f}, radii[4] = {0.66f, 0.95f, 0.95f, 0.66f};
    for (int i = 0; i < 32; ++i) {
        const float a = glm::radians(45.0f * float(i / 4) + angles[i % 4]);
        pts[size_t(i)] = {radii[i % 4] * std::cos(a), radii[i % 4] * std::sin(a)};
    }
    p.Poly(pts);
    p.Dot(0, 0, 0.3f, p.cut);
}

void Logo(const Pen& p) {
    // A gantry crane: two legs, the girder, a trolley, the rope and its hook.
    const glm::vec4 y = p.color, d = Shade(p.color, 0.7f);
    p.Poly(std::array<glm::vec2, 4>{{{-0.95f, -0.9f}, {-0.72f, -0.9f}, {-0.62f, 0.55f}, {-0.8f, 0.55f}}}, d);
    p.Poly(std::array<glm::vec2, 4>{{{0.72f, -0.9f}, {0.95f, -0.9f}, {0.8f, 0.55f}, {0.62f, 0.55f}}}, d);
    p.Box(-1.0f, 0.5f, 1.0f, 0.78f, 0.05f, y);
    p.Box(-0.25f, 0.32f, 0.15f, 0.5f, 0.04f, d);
    p.Line(std::array<glm::vec2, 2>{{{-0.05f, 0.32f}, {-0.05f, -0.2f}}}, 0.05f,
           glm::vec4(1, 1, 1, p.color.a));
    p.Arc(-0.16f, -0.3f, 0.12f, 180, 360, 0.07f, glm::vec4(1, 1, 1, p.color.a));
}

}  // namespace

void DrawUiIcon(Canvas2D& canvas, ui::Icon icon, const Rect& box, glm::vec4 color, glm::vec4 cut,
                float unit) {
    const Pen p{canvas,
                {box.x + box.width * 0.5f, box.y + box.height * 0.5f},
                std::min(box.width, box.height) * 0.5f,
                unit,
                color,
                cut};
    using ui::Icon;
    switch (icon) {
        case Icon::None:
            return;
        case Icon::Pause:
            p.Box(-0.55f, -0.7f, -0.15f, 0.7f, 0.1f);
            p.Box(0.15f, -0.7f, 0.55f, 0.7f, 0.1f);
            return;
        case Icon::Play:
            p.Poly(std::array<glm::vec2, 3>{{{-0.45f, -0.75f}, {0.8f, 0.0f}, {-0.45f, 0.75f}}});
            return;
        case Icon::Info:
            p.Dot(0.0f, 0.6f, 0.17f);
            p.Box(-0.15f, -0.78f, 0.15f, 0.25f, 0.06f);
            p.Box(-0.32f, -0.78f, 0.32f, -0.56f, 0.05f);
            return;
        case Icon::Camera:
            p.Box(-0.92f, -0.6f, 0.92f, 0.5f, 0.18f);
            p.Box(-0.35f, 0.3f, 0.3f, 0.72f, 0.1f);
            p.Dot(0.0f, -0.05f, 0.4f, p.cut);
            p.Dot(0.0f, -0.05f, 0.26f);
            return;
        case Icon::SoundOn:
            Speaker(p);
            p.Arc(0.1f, 0.0f, 0.38f, -50, 50, 0.13f);
            p.Arc(0.1f, 0.0f, 0.72f, -50, 50, 0.13f);
            return;
        case Icon::SoundOff:
            Speaker(p);
            p.Line(std::array<glm::vec2, 2>{{{0.35f, 0.35f}, {0.9f, -0.35f}}}, 0.15f);
            p.Line(std::array<glm::vec2, 2>{{{0.35f, -0.35f}, {0.9f, 0.35f}}}, 0.15f);
            return;
        case Icon::MusicOn:
            Note(p);
            return;
        case Icon::MusicOff:
            Note(p);
            Slash(p);
            return;
        case Icon::Back:
            Arrow(p, -1.0f);
            return;
        case Icon::Next:
            Arrow(p, 1.0f);
            return;
        case Icon::Left:
            Chevron(p, -1.0f);
            return;
        case Icon::Right:
            Chevron(p, 1.0f);
            return;
        case Icon::Settings:
            Cog(p);
            return;
        case Icon::Close:
            p.Line(std::array<glm::vec2, 2>{{{-0.62f, -0.62f}, {0.62f, 0.62f}}}, 0.28f);
            p.Line(std::array<glm::vec2, 2>{{{-0.62f, 0.62f}, {0.62f, -0.62f}}}, 0.28f);
            return;
        case Icon::Home:
            p.Poly(std::array<glm::vec2, 3>{{{-0.98f, 0.02f}, {0.0f, 0.9f}, {0.98f, 0.02f}}});
            p.Box(-0.66f, -0.85f, 0.66f, 0.12f, 0.06f);
            p.Box(0.4f, 0.3f, 0.62f, 0.85f, 0.03f);  // chimney
            p.Box(-0.18f, -0.85f, 0.18f, -0.25f, 0.05f, p.cut);
            return;
        case Icon::Restart: {
            const float a = glm::radians(75.0f), r = 0.62f;
            p.Arc(0, 0, r, 75, 345, 0.2f);
            const glm::vec2 at(r * std::cos(a), r * std::sin(a)), radial(std::cos(a), std::sin(a));
            const glm::vec2 back(std::sin(a), -std::cos(a));  // clockwise along the arc
            p.Poly(std::array<glm::vec2, 3>{{at + radial * 0.3f, at - radial * 0.3f, at + back * 0.38f}});
            return;
        }
        case Icon::Lock:
            p.Arc(0.0f, 0.22f, 0.4f, 0, 180, 0.17f);
            p.Line(std::array<glm::vec2, 2>{{{-0.4f, 0.22f}, {-0.4f, 0.0f}}}, 0.17f);
            p.Line(std::array<glm::vec2, 2>{{{0.4f, 0.22f}, {0.4f, 0.0f}}}, 0.17f);
            p.Box(-0.7f, -0.88f, 0.7f, 0.12f, 0.16f);
            p.Dot(0.0f, -0.3f, 0.14f, p.cut);
            p.Box(-0.06f, -0.62f, 0.06f, -0.32f, 0.03f, p.cut);
            return;
        case Icon::Video:
            p.Box(-0.92f, -0.55f, 0.38f, 0.55f, 0.16f);
            p.Poly(std::array<glm::vec2, 3>{{{0.3f, 0.0f}, {0.95f, 0.5f}, {0.95f, -0.5f}}});
            return;
        case Icon::Hook:
            p.Arc(0.12f, 0.75f, 0.16f, 0, 360, 0.1f);
            p.Line(std::array<glm::vec2, 2>{{{0.12f, 0.58f}, {0.12f, -0.25f}}}, 0.2f);
            p.Arc(-0.2f, -0.25f, 0.32f, 180, 360, 0.2f);
            p.Poly(std::array<glm::vec2, 3>{{{-0.64f, -0.2f}, {-0.36f, -0.28f}, {-0.54f, 0.1f}}});
            return;
        case Icon::Star:
            Star(p, true);
            return;
        case Icon::StarEmpty:
            Star(p, false);
            return;
        case Icon::SteeringWheel:
            Wheel(p);
            return;
        case Icon::Accelerator:
            Pedal(p, 0.55f, 0.95f);
            return;
        case Icon::Brake:
            Pedal(p, 0.88f, 0.62f);
            return;
        case Icon::Gear:
            Gear(p);
            return;
        case Icon::Tilt: {
            const float a = glm::radians(-20.0f);
            const auto turn = [a](float x, float y) {
                return glm::vec2(x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a));
            };
            p.Poly(std::array<glm::vec2, 4>{
                {turn(-0.32f, -0.62f), turn(0.32f, -0.62f), turn(0.32f, 0.62f), turn(-0.32f, 0.62f)}});
            p.Arc(0, 0, 0.88f, 120, 160, 0.12f);
            p.Arc(0, 0, 0.88f, -60, -20, 0.12f);
            return;
        }
        case Icon::Spray:
            p.Box(-0.5f, -0.9f, 0.15f, 0.3f, 0.14f);
            p.Box(-0.38f, 0.3f, 0.03f, 0.52f, 0.04f);
            p.Box(-0.28f, 0.52f, 0.25f, 0.68f, 0.04f);
            for (glm::vec2 d : {glm::vec2(0.5f, 0.72f), glm::vec2(0.72f, 0.55f), glm::vec2(0.5f, 0.42f),
                                glm::vec2(0.8f, 0.85f), glm::vec2(0.84f, 0.3f)})
                p.Dot(d.x, d.y, 0.07f);
            return;
        case Icon::Weld:
            p.Poly(std::array<glm::vec2, 6>{{{0.22f, 0.95f},
                                             {-0.55f, -0.08f},
                                             {-0.05f, -0.08f},
                                             {-0.22f, -0.95f},
                                             {0.55f, 0.12f},
                                             {0.05f, 0.12f}}});
            return;
        case Icon::Check:
            p.Line(std::array<glm::vec2, 3>{{{-0.65f, 0.02f}, {-0.2f, -0.48f}, {0.7f, 0.55f}}}, 0.26f);
            return;
        case Icon::Logo:
            Logo(p);
            return;
        case Icon::Grip:
            // Three ridges across a knob, for the thumb.
            for (float y : {-0.45f, 0.0f, 0.45f}) p.Box(-0.8f, y - 0.09f, 0.8f, y + 0.09f, 0.09f);
            return;
    }
}

}  // namespace slipway
