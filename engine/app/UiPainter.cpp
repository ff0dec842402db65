#include "engine/app/UiPainter.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/app/UiIcons.hpp"
#include "engine/core/Asset.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/scene/Content.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/OffScreenIndicator.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Theme.hpp"
#include "engine/ui/UiNavigator.hpp"

namespace slipway {
namespace {
glm::vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
glm::vec4 Mul(const glm::vec4& a, const Color& b) {
    return a * ToVec4(b);
}

// An arrow pointing right, used by indicator styles without a sprite.
std::shared_ptr<Texture> MakeArrow() {
    constexpr int size = 64;
    // The empty texels are white with zero alpha, so bilinear filtering across the arrow's edge
    // changes only alpha and brings in no dark fringe.
    Image image(size, size, {255, 255, 255, 0});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at texel centres. Column 0 fills all 64 rows, column 32 fills 32 of them,
            // and column 63 none, because its half width of about 0.004 is less than the 0.008
            // from the middle to the nearest centre.
            const float u = (float(x) + 0.5f) / size, v = (float(y) + 0.5f) / size;
            // A triangle from the left edge's ends to the middle of the right edge.
            const float halfWidth = 0.5f * (1.0f - u);
            if (std::fabs(v - 0.5f) <= halfWidth) image.Set(x, y, {255, 255, 255, 255});
        }
    return Texture::FromImage(std::move(image), "indicator arrow",
                              {TextureFilter::Bilinear, TextureWrap::Clamp});
}

// A rounded ring for the keyboard focus, drawn nine-sliced around the focused control.
constexpr int kFocusRingSize = 64;
constexpr float kFocusRingRadius = 22.0f;
constexpr float kFocusRingThickness = 6.0f;
constexpr glm::vec4 kFocusColor{1.0f, 0.82f, 0.1f, 1.0f};

std::shared_ptr<Texture> MakeFocusRing() {
    constexpr int size = kFocusRingSize;
    Image image(size, size, {255, 255, 255, 0});
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Signed distance to a rounded square filling the texture, then a band inside its edge.
            const float px = std::fabs(float(x) + 0.5f - half), py = std::fabs(float(y) + 0.5f - half);
            const float qx = px - (half - kFocusRingRadius), qy = py - (half - kFocusRingRadius);
            const float outside =
                std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
            const float d = outside - kFocusRingRadius;  // < 0 inside the rounded square
            const float coverage =
                std::clamp(0.5f - d, 0.0f, 1.0f) * std::clamp(d + kFocusRingThickness + 0.5f, 0.0f, 1.0f);
            image.Set(x, y, {255, 255, 255, uint8_t(std::lround(coverage * 255.0f))});
        }
    return Texture::FromImage(std::move(image), "focus ring", {TextureFilter::Bilinear, TextureWrap::Clamp});
}

// None would also end up as Horizontal here, so PaintGraphics handles it before calling this.
FillMethod ToFillMethod(ui::ImageFillMethod m) {
    switch (m) {
        case ui::ImageFillMethod::Vertical:
            return FillMethod::Vertical;
        case ui::ImageFillMethod::Radial360:
            return FillMethod::Radial360;
        default:
            return FillMethod::Horizontal;
    }
}

FillOrigin ToFillOrigin(ui::ImageFillOrigin o) {
    switch (o) {
        case ui::ImageFillOrigin::Right:
            return FillOrigin::Right;
        case ui::ImageFillOrigin::Bottom:
            return FillOrigin::Bottom;
        case ui::ImageFillOrigin::Top:
            return FillOrigin::Top;
        default:
            return FillOrigin::Left;
    }
}

// Local z rotation in degrees, anticlockwise on screen; 0 without computing angles for the usual case.
float TurnOf(const Object& o) {
    const Quat& q = o.transform().localRotation();
    // A unit quaternion with x, y and z all zero is no rotation, whichever sign w has.
    if (q.z == 0.0f && q.x == 0.0f && q.y == 0.0f) return 0.0f;
    return math::Fold180(math::ToEuler(q).z);
}
}  // namespace

constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

UiPainter::UiPainter()
    : m_defaultFont(Font::Load()),
      m_boldFont(Font::Load(kBoldFontPath)),
      m_arrow(MakeArrow()),
      m_focusRing(MakeFocusRing()) {
    // Without the bold face titles are drawn in the regular one (Load has logged the missing file).
    if (!m_boldFont->IsValid()) m_boldFont = m_defaultFont;
}
UiPainter::~UiPainter() = default;

// The returned pointer is owned by the cache, so callers must not keep it beyond the painter's
// life. An empty path gives null.
const Texture* UiPainter::TextureFor(const std::string& path) {
    if (path.empty()) return nullptr;
    // Failed loads are stored as well, so a broken path is tried once and not again on every
    // frame.
    auto it = m_textures.find(path);
    if (it == m_textures.end()) {
        auto texture = std::static_pointer_cast<Texture>(AssetLoaders::Load(Texture::kAssetType, path));
        // The loader has said what is wrong; the magenta stand-in keeps it visible and quiet after that.
        if (!texture) texture = Texture::Fallback(path);
        it = m_textures.emplace(path, std::move(texture)).first;
    }
    return it->second.get();
}

Font& UiPainter::FontFor(const std::string& path) {
    if (path.empty()) return *m_defaultFont;
    auto it = m_fonts.find(path);
    if (it == m_fonts.end()) {
        const auto full = Content::Resolve(path);
        // A path that does not resolve and a font that loads but is not valid both end up as the
        // default font, stored under the requested path so that the lookup is not repeated.
        auto font = full ? Font::Load(*full) : m_defaultFont;
        if (!font->IsValid()) font = m_defaultFont;
        it = m_fonts.emplace(path, std::move(font)).first;
    }
    return *it->second;
}

void UiPainter::Paint(const World& world, const RenderTarget& target) {
    m_world = &world;
    m_roots.clear();
    for (ui::Canvas* c : ui::Canvas::EnabledCanvases())
        if (&c->GetWorld() == &world && c->GetObject().activeInHierarchy() && c->IsRootCanvas())
            m_roots.push_back(c);
    // Stable by sorting order, as hit testing orders them; insertion sort keeps the storage.
    for (size_t i = 1; i < m_roots.size(); ++i)
        for (size_t j = i; j > 0 && m_roots[j - 1]->sortingOrder > m_roots[j]->sortingOrder; --j)
            std::swap(m_roots[j - 1], m_roots[j]);
    if (m_roots.empty()) return;

    const ui::UiNavigator* navigator = world.GetSystem<ui::UiNavigator>();
    const Object* focus = navigator ? navigator->FocusToDraw() : nullptr;
    m_canvas.Begin(target);
    for (const ui::Canvas* root : m_roots) {
        Context context;
        context.root = root;
        context.scale = root->ScaleFactor();
        PaintNode(root->GetObject(), root->RootFrame(), context);
        if (focus && ui::Canvas::RootOf(*focus) == root) PaintFocus(*focus, context);
    }
    m_canvas.SetTransform(glm::mat3(1.0f));
    m_canvas.End();
}

void UiPainter::PaintNode(const Object& object, const ui::LayoutFrame& frame, Context context) {
    if (const auto* group = object.GetComponent<ui::CanvasGroup>(); group && group->Enabled())
        context.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (context.alpha <= 0.0f) return;

    const ui::UiRect r = frame.CanvasRect();
    const Rect rect{r.min.x * context.scale, r.min.y * context.scale, (r.max.x - r.min.x) * context.scale,
                    (r.max.y - r.min.y) * context.scale};
    if (const float turn = TurnOf(object); turn != 0.0f) {
        // About the pivot, like the layout's scaling.
        Vec2 pivot{0.5f};
        if (const auto* rt = object.GetComponent<ui::RectTransform>())
            pivot = rt->PlacementFor(frame.portrait).pivot;
        const Vec2 pivotPixels = frame.ToCanvas(frame.rect.min + frame.rect.Size() * pivot) * context.scale;
        context.transform = context.transform * Canvas2D::Rotation(-turn, pivotPixels);
    }
    std::optional<ui::UiRect> clip;
    if (const auto* mask = object.GetComponent<ui::RectMask>(); mask && mask->Enabled())
        clip = mask->area ? mask->ClipRect() : std::optional<ui::UiRect>(r);
    if (clip)
        m_canvas.PushClip({clip->min.x * context.scale, clip->min.y * context.scale,
                           clip->Size().x * context.scale, clip->Size().y * context.scale});
    m_canvas.SetTransform(context.transform);
    Context children = context;
    children.captionShift = PaintGraphics(object, rect, frame, context);

    for (size_t i = 0; i < object.childCount(); ++i) {
        const Object* child = object.GetChild(i);
        if (!child->activeInHierarchy()) continue;
        PaintNode(*child, ui::RectTransform::ChildFrame(frame, *child), children);
    }
    if (clip) m_canvas.PopClip();
}

float UiPainter::PaintGraphics(const Object& object, const Rect& rect, const ui::LayoutFrame& frame,
                               const Context& context) {
    float shift = 0.0f;
    // Controls tint the graphics on their own object by their state (pressed, hovered, disabled).
    glm::vec4 tint{1.0f, 1.0f, 1.0f, context.alpha};
    const ui::Slider* slider = nullptr;
    for (size_t i = 0; i < object.componentCount(); ++i) {
        const Component* c = object.GetComponentAt(i);
        if (const auto* s = ComponentCast<const ui::Selectable>(c); s && s->Enabled()) {
            tint = Mul(tint, s->CurrentTint());
            if (!slider) slider = ComponentCast<const ui::Slider>(s);
        }
    }

    for (size_t i = 0; i < object.componentCount(); ++i) {
        const Component* c = object.GetComponentAt(i);
        if (!c->Enabled()) continue;
        if (const auto* image = ComponentCast<const ui::Image>(c)) {
            shift = std::max(
                shift, PaintImage(*image, rect, tint, context.scale * std::fabs(frame.scale.y), context));
        } else if (const auto* text = ComponentCast<const ui::Text>(c)) {
            PaintText(*text, rect, frame, tint, context);
        } else if (auto* indicator = ComponentCast<ui::OffScreenIndicator>(object.GetComponentAt(i))) {
            PaintIndicator(*indicator, context);
            m_canvas.SetTransform(context.transform);
        }
    }

    if (slider && slider->IsActiveAndEnabled()) PaintSlider(*slider, rect, tint, context);
    return shift;
}

float UiPainter::CaptionWidth(const Object& object, float textScale) {
    for (size_t i = 0; i < object.childCount(); ++i) {
        const Object* child = object.GetChild(i);
        if (!child->activeInHierarchy()) continue;
        const auto* text = child->GetComponent<ui::Text>();
        if (!text || !text->Enabled() || text->text.empty()) continue;
        const ui::TextLook& look = ui::Theme::Of(text->textStyle);
        const bool styled = text->textStyle != ui::TextStyle::None;
        Font& font = !text->font.empty()                 ? FontFor(text->font)
                     : (styled ? look.bold : text->bold) ? *m_boldFont
                                                         : *m_defaultFont;
        return font.Measure(text->text, float(styled ? look.size : text->fontSize) * textScale).x;
    }
    return 0.0f;
}

namespace {
glm::vec4 Faded(const Color& c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}
}  // namespace

float UiPainter::PaintImage(const ui::Image& image, const Rect& rect, glm::vec4 tint, float textScale,
                            const Context& context) {
    const glm::vec4 color = Mul(tint, image.color);
    if (color.a <= 0.0f) return 0.0f;
    if (image.style == ui::Style::None && image.icon == ui::Icon::None) {
        const Texture* texture = TextureFor(image.sprite);
        if (image.fillMethod == ui::ImageFillMethod::None) {
            glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
            if (image.cropToFit && texture && texture->Width() > 0 && texture->Height() > 0 &&
                rect.height > 0.0f) {
                const float want = rect.width / rect.height,
                            have = float(texture->Width()) / float(texture->Height());
                if (have > want)
                    uv = {0.5f - 0.5f * want / have, 0.0f, want / have, 1.0f};
                else
                    uv = {0.0f, 0.5f - 0.5f * have / want, 1.0f, have / want};
            }
            m_canvas.DrawImage(rect, texture, color, uv);
        } else {
            ImageFill fill;
            fill.method = ToFillMethod(image.fillMethod);
            fill.amount = image.fillAmount();
            fill.origin = ToFillOrigin(image.fillOrigin);
            fill.clockwise = image.fillClockwise;
            m_canvas.DrawImageFilled(rect, texture, color, fill);
        }
        return 0.0f;
    }
    const float unit = context.scale;
    // A styled bar grows from its start, keeping its rounded ends.
    Rect face = rect;
    if (image.fillMethod == ui::ImageFillMethod::Horizontal ||
        image.fillMethod == ui::ImageFillMethod::Vertical) {
        const float t = image.fillAmount();
        if (t <= 0.0f) return 0.0f;
        if (image.fillMethod == ui::ImageFillMethod::Horizontal) {
            face.width = rect.width * t;
            if (image.fillOrigin == ui::ImageFillOrigin::Right) face.x = rect.x + rect.width - face.width;
        } else {
            face.height = rect.height * t;
            if (image.fillOrigin == ui::ImageFillOrigin::Top) face.y = rect.y + rect.height - face.height;
        }
    }
    glm::vec4 iconColor = color, cut{0.0f, 0.0f, 0.0f, 0.35f * color.a};
    float iconScale = 1.0f;
    if (image.style != ui::Style::None) {
        const ui::StyleLook& look = ui::Theme::Of(image.style);
        // Plain styles take only the image's alpha (and the control's state tint); tinted ones are its
        // colour.
        const glm::vec4 over = look.tinted ? color : tint * glm::vec4(1, 1, 1, image.color.a);
        BoxStyle box;
        box.fill = ShapePaint::Vertical(face, Mul(over, look.bottom), Mul(over, look.top));
        box.radii = glm::vec4(look.radius * unit);
        box.borderWidth = look.borderWidth * unit;
        box.borderColor = Faded(look.border, over.a);
        box.shadowBlur = look.shadowBlur * unit;
        box.shadowOffset = look.shadowOffset * unit;
        box.shadowColor = Faded(look.shadow, over.a);
        if (look.softEdge > 0.0f) {
            const float soft = std::min(look.softEdge * unit, std::min(face.width, face.height));
            const Rect core{face.x + soft * 0.5f, face.y + soft * 0.5f, face.width - soft,
                            face.height - soft};
            m_canvas.FillRoundedRect(core, box.radii, box.fill, soft);
        } else if (!image.sprite.empty()) {
            // A picture in a rounded frame.
            box.fill = ShapePaint::Solid(glm::vec4(0.0f));
            const BoxStyle frame = box;
            BoxStyle shadowOnly = box;
            shadowOnly.borderWidth = 0.0f;
            m_canvas.DrawBox(face, shadowOnly);
            m_canvas.DrawRoundedImage(face, box.radii, TextureFor(image.sprite), color);
            BoxStyle rim = frame;
            rim.shadowColor = glm::vec4(0.0f);
            m_canvas.DrawBox(face, rim);
        } else {
            m_canvas.DrawBox(face, box);
        }
        iconColor = Mul(over, look.icon);
        cut = (box.fill.top + box.fill.bottom) * 0.5f;
        iconScale = look.iconScale;
    }
    if (image.icon == ui::Icon::None) return 0.0f;
    const float side = std::min(face.width, face.height) * iconScale;
    Rect box{face.x + (face.width - side) * 0.5f, face.y + (face.height - side) * 0.5f, side, side};
    // The gear lever sits at the left of its wide button, leaving the right for the gear's letter.
    if (image.icon == ui::Icon::Gear && face.width > face.height * 1.2f) box.x = face.x + face.height * 0.12f;
    // On a wide button the icon leads its caption, the two centred together; the caption moves right.
    float shift = 0.0f;
    if (image.style != ui::Style::None && face.width > face.height * 1.8f) {
        const float caption = CaptionWidth(image.GetObject(), textScale);
        const float gap = side * 0.35f, group = side + gap + caption;
        if (caption > 0.0f && group < face.width * 0.92f) {
            box.x = face.x + (face.width - group) * 0.5f;
            shift = (side + gap) * 0.5f;
        } else if (caption > 0.0f) {
            return 0.0f;  // no room beside the caption: the words alone read better than both crowded
        }
    }
    DrawUiIcon(m_canvas, image.icon, box, iconColor, cut, unit);
    return shift;
}

void UiPainter::PaintText(const ui::Text& text, const Rect& rect, const ui::LayoutFrame& frame,
                          glm::vec4 tint, const Context& context) {
    const glm::vec4 color = Mul(tint, text.color);
    if (text.text.empty() || color.a <= 0.0f) return;
    const ui::TextLook& look = ui::Theme::Of(text.textStyle);
    const bool styled = text.textStyle != ui::TextStyle::None;
    const bool bold = styled ? look.bold : text.bold;
    Font& font = !text.font.empty() ? FontFor(text.font) : bold ? *m_boldFont : *m_defaultFont;
    const float size = float(styled ? look.size : text.fontSize) * context.scale * std::fabs(frame.scale.y);
    if (size < 1.0f) return;
    const bool shadow = styled ? look.shadow : text.shadow;
    const glm::vec2 shadowOffset = glm::vec2(0.03f, -0.06f) * size;
    const glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.45f * color.a};
    const int align = int(text.alignment);
    const int column = align % 3, row = align / 3;
    // Lines break at '\n' and, for wrapping labels, between words: as many lines as the rect's width
    // needs, each as long as the others (the narrowest width that still takes no more lines), so a
    // paragraph never ends in a stub of one word.
    const auto breakAt = [&](std::string_view paragraph, float width, bool keep) {
        int lines = 1;
        while (font.Measure(paragraph, size).x > width) {
            size_t cut = 0;
            for (size_t space = paragraph.find(' '); space != std::string_view::npos;
                 space = paragraph.find(' ', space + 1)) {
                if (font.Measure(paragraph.substr(0, space), size).x > width) break;
                cut = space;
            }
            if (cut == 0) break;  // one word longer than the line: it overhangs
            if (keep) m_lines.push_back(paragraph.substr(0, cut));
            paragraph.remove_prefix(cut + 1);
            ++lines;
        }
        if (keep) m_lines.push_back(paragraph);
        return lines;
    };
    m_lines.clear();
    std::string_view rest = text.text;
    for (;;) {
        const size_t end = rest.find('\n');
        const std::string_view paragraph = rest.substr(0, end);
        float width = rect.width;
        if (text.wrap && font.Measure(paragraph, size).x > width) {
            const int lines = breakAt(paragraph, width, false);
            float lo = width / float(lines), hi = width;
            for (int step = 0; lines > 1 && step < 8; ++step) {
                const float mid = 0.5f * (lo + hi);
                if (breakAt(paragraph, mid, false) <= lines)
                    hi = width = mid;
                else
                    lo = mid;
            }
        }
        if (text.wrap)
            breakAt(paragraph, width, true);
        else
            m_lines.push_back(paragraph);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    const float lineHeight = font.LineHeight(size);
    const float lineBox = font.Ascent(size) + font.Descent(size);
    const float blockHeight = lineBox + float(m_lines.size() - 1) * lineHeight;
    const float top = row == 0   ? rect.y + rect.height
                      : row == 1 ? rect.y + (rect.height + blockHeight) * 0.5f
                                 : rect.y + blockHeight;
    // Each line is aligned on its own, as labels read.
    for (size_t line = 0; line < m_lines.size(); ++line) {
        const std::string_view part = m_lines[line];
        const float width = font.Measure(part, size).x;
        const float x = context.captionShift + (column == 0   ? rect.x
                                                : column == 1 ? rect.x + (rect.width - width) * 0.5f
                                                              : rect.x + rect.width - width);
        const float y = top - float(line) * lineHeight - lineBox;
        if (part.empty()) continue;
        if (shadow)
            m_canvas.DrawText(font, part, {std::round(x + shadowOffset.x), std::round(y + shadowOffset.y)},
                              size, shadowColor);
        m_canvas.DrawText(font, part, {std::round(x), std::round(y)}, size, color);
    }
}

void UiPainter::PaintSlider(const ui::Slider& slider, const Rect& rect, glm::vec4 tint,
                            const Context& context) {
    // The slider keeps only a value: a yellow fill along a rounded track up to it, and a round knob there.
    const float t = slider.normalizedValue();
    const bool horizontal = slider.direction == ui::SliderDirection::LeftToRight ||
                            slider.direction == ui::SliderDirection::RightToLeft;
    const bool reversed = slider.direction == ui::SliderDirection::RightToLeft ||
                          slider.direction == ui::SliderDirection::TopToBottom;
    const float thickness = horizontal ? rect.height : rect.width;
    const float groove = thickness * 0.36f;
    Rect track = rect;
    if (horizontal) {
        track.y = rect.y + (rect.height - groove) * 0.5f;
        track.height = groove;
    } else {
        track.x = rect.x + (rect.width - groove) * 0.5f;
        track.width = groove;
    }
    Rect fill = track;
    glm::vec2 knob;
    if (horizontal) {
        fill.width = track.width * t;
        if (reversed) fill.x = track.x + track.width - fill.width;
        knob = {reversed ? fill.x : fill.x + fill.width, track.y + groove * 0.5f};
    } else {
        fill.height = track.height * t;
        if (reversed) fill.y = track.y + track.height - fill.height;
        knob = {track.x + groove * 0.5f, reversed ? fill.y : fill.y + fill.height};
    }
    const glm::vec4 yellow = tint * glm::vec4(1.0f, 0.78f, 0.1f, 1.0f);
    m_canvas.FillRoundedRect(track, glm::vec4(groove),
                             ShapePaint::Solid(tint * glm::vec4(0.02f, 0.04f, 0.06f, 0.75f)));
    if (t > 0.0f)
        m_canvas.FillRoundedRect(
            fill, glm::vec4(groove),
            ShapePaint::Vertical(fill, yellow * glm::vec4(0.9f, 0.85f, 0.8f, 1.0f), yellow));
    const float radius = thickness * 0.5f;
    BoxStyle knobLook;
    knobLook.fill = ShapePaint::Vertical({knob.x - radius, knob.y - radius, 2 * radius, 2 * radius},
                                         tint * glm::vec4(0.85f, 0.87f, 0.9f, 1.0f), tint);
    knobLook.radii = glm::vec4(radius);
    knobLook.borderWidth = std::max(3.0f * context.scale, 1.0f);
    knobLook.borderColor = yellow;
    knobLook.shadowBlur = 12.0f * context.scale;
    knobLook.shadowOffset = {0.0f, -4.0f * context.scale};
    knobLook.shadowColor = {0.0f, 0.0f, 0.0f, 0.45f * tint.a};
    m_canvas.DrawBox({knob.x - radius, knob.y - radius, 2 * radius, 2 * radius}, knobLook);
}

void UiPainter::PaintFocus(const Object& focus, const Context& context) {
    const auto r = ui::RectTransform::CanvasRectOf(focus);
    if (!r) return;
    // Just outside the control, so the outline never hides its caption.
    const float pad = 10.0f * context.scale + kFocusRingThickness * 0.5f;
    const Rect rect{r->min.x * context.scale - pad, r->min.y * context.scale - pad,
                    (r->max.x - r->min.x) * context.scale + 2.0f * pad,
                    (r->max.y - r->min.y) * context.scale + 2.0f * pad};
    m_canvas.SetTransform(glm::mat3(1.0f));
    const float border = kFocusRingRadius + kFocusRingThickness;
    m_canvas.DrawImageSliced(rect, m_focusRing.get(), kFocusColor, glm::vec4(border));
}

void UiPainter::PaintIndicator(ui::OffScreenIndicator& indicator, const Context& context) {
    // An empty style list must stop here: the clamp below would get an upper bound of -1, under
    // its lower bound, and there would be nothing to index.
    if (!indicator.IsActiveAndEnabled() || indicator.styles.empty()) return;
    const render::Camera* camera = render::Camera::Main(*m_world);
    if (!camera) return;
    const Vec2 screen = ui::Canvas::ScreenSize();
    const auto& placements = indicator.ComputePlacements(
        [camera](const Vec3& world) { return camera->WorldToScreenPoint(world); }, screen);
    for (const ui::IndicatorPlacement& p : placements) {
        // Out-of-range style numbers go to the nearest style: with two styles, 5 uses the second
        // and -1 the first.
        const ui::IndicatorStyle& style =
            indicator.styles[size_t(std::clamp(p.style, 0, int(indicator.styles.size()) - 1))];
        // Only the size is scaled, from canvas units; the placement is already in screen pixels.
        const Vec2 size = style.size * context.scale;
        const Rect rect{p.screenPosition.x - size.x * 0.5f, p.screenPosition.y - size.y * 0.5f, size.x,
                        size.y};
        const Texture* texture = style.sprite.empty() ? m_arrow.get() : TextureFor(style.sprite);
        // Placement angles turn anticlockwise; the canvas turns clockwise.
        m_canvas.SetTransform(Canvas2D::Rotation(-p.angle, p.screenPosition));
        // The group alpha applies here, but neither the tint of a control on the same object nor
        // the turns of its parents do.
        m_canvas.DrawImage(rect, texture, ToVec4(style.color) * glm::vec4(1, 1, 1, context.alpha));
    }
}

}  // namespace slipway
