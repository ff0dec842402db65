#include "engine/render/Font.hpp"

#include "engine/content/ContentFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/FontFile.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

namespace slipway {
namespace {

struct Range {
    int first, count;
};
// The ranges lie end to end in one glyph array of 95 + 96 + 24 + 1 + 6 = 222 entries. The
// replacement character must be inside one of them, since GlyphIndex falls back to it without
// another check.
constexpr std::array<Range, 5> kRanges = {{{32, 95}, {160, 96}, {0x2010, 24}, {0x20AC, 1}, {0x2190, 6}}};
constexpr char32_t kReplacement = U'?';

// Gives a character's place in that array, or -1 if no range holds it. The euro sign, 0x20AC,
// comes after the first three ranges: 95 + 96 + 24 = 215.
int RangeIndex(char32_t c) {
    int base = 0;
    for (const Range& r : kRanges) {
        if (int(c) >= r.first && int(c) < r.first + r.count) return base + int(c) - r.first;
        base += r.count;
    }
    return -1;
}

constexpr int GlyphCount() {
    int n = 0;
    for (const Range& r : kRanges) n += r.count;
    return n;
}

// Decodes one UTF-8 character; malformed bytes become the replacement and are skipped one at a time.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    // Counts the continuation bytes the lead byte promises; -1 marks a byte that cannot start a
    // character.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // Also catches a sequence cut off by the end of the text. For a single byte the limit is
    // raised by one, so the test cannot fail there; the caller must pass i inside the text.
    if (extra < 0 || i + std::size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return kReplacement;
    }
    // Keeps the lead byte's payload bits, then each continuation adds six. For E2 82 AC: 0x2, then
    // 0x82, then 0x20AC.
    char32_t c = extra == 0 ? b : char32_t(b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        const unsigned char cont = byte(i + std::size_t(k));
        if ((cont & 0xC0) != 0x80) {
            // Steps over the lead byte alone, so a good character right after it is still read.
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    i += std::size_t(extra) + 1;
    return c;
}

int PixelSize(float size) {
    return std::clamp(int(std::lround(size)), 1, 256);
}

}  // namespace

struct Font::Impl {
    // stb's font info points into these bytes, so they must stay in place for as long as info is
    // used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
    struct Atlas {
        int size = 0;
        int width = 0, height = 0;
        std::vector<stbtt_packedchar> glyphs;
        std::shared_ptr<Texture> texture;
    };
    std::vector<Atlas> atlases;

    float Scale(int size) const { return stbtt_ScaleForMappingEmToPixels(&info, float(size)); }
    const Atlas* Get(int size, const std::string& path);
    int GlyphIndex(char32_t c) const {
        const int i = RangeIndex(c);
        return i >= 0 ? i : RangeIndex(kReplacement);
    }
    char32_t Drawable(char32_t c) const { return RangeIndex(c) >= 0 ? c : kReplacement; }
    float Kern(int size, char32_t a, char32_t b) const {
        return float(stbtt_GetCodepointKernAdvance(&info, int(Drawable(a)), int(Drawable(b)))) * Scale(size);
    }
    float Advance(int size, char32_t c) const {
        int advance = 0, bearing = 0;
        // A character map may name a glyph past the font's last one; stb_truetype would read its metrics
        // from beyond the metrics table, so such a character takes the missing glyph's (glyph 0).
        int glyph = stbtt_FindGlyphIndex(&info, int(Drawable(c)));
        if (glyph < 0 || glyph >= info.numGlyphs) glyph = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        return float(advance) * Scale(size);
    }
};

const Font::Impl::Atlas* Font::Impl::Get(int size, const std::string& path) {
    for (const Atlas& a : atlases)
        if (a.size == size) return &a;
    Atlas atlas;
    atlas.size = size;
    atlas.glyphs.resize(GlyphCount());
    std::array<stbtt_pack_range, kRanges.size()> ranges{};
    // stb_truetype's own packer places a glyph wider than the atlas at the row's start anyway and then
    // draws past the pixels: find the largest glyph first and use only atlases that hold it.
    const int oversample = size < 40 ? 2 : 1;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, float(size));
    int widest = 0, tallest = 0;
    for (const Range& r : kRanges)
        for (int c = r.first; c < r.first + r.count; ++c) {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(&info, stbtt_FindGlyphIndex(&info, c), scale * float(oversample),
                                            scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
            widest = std::max(widest, x1 - x0 + oversample);
            tallest = std::max(tallest, y1 - y0 + 1);
        }
    for (int dim = 128; dim <= 4096; dim *= 2) {
        if (widest >= dim || tallest >= dim) continue;
        std::vector<unsigned char> pixels(std::size_t(dim) * std::size_t(dim));
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, pixels.data(), dim, dim, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pack, oversample, 1);
        int base = 0;
        for (std::size_t r = 0; r < kRanges.size(); ++r) {
            ranges[r] = {};
            ranges[r].font_size = STBTT_POINT_SIZE(float(size));
            ranges[r].first_unicode_codepoint_in_range = kRanges[r].first;
            ranges[r].num_chars = kRanges[r].count;
            ranges[r].chardata_for_range = atlas.glyphs.data() + base;
            base += kRanges[r].count;
        }
        const int ok = stbtt_PackFontRanges(&pack, data.data(), 0, ranges.data(), int(ranges.size()));
        stbtt_PackEnd(&pack);
        if (ok) {
            atlas.width = atlas.height = dim;
            atlas.texture =
                Texture::Coverage(dim, dim, std::move(pixels), path + " @" + std::to_string(size) + "px");
            atlases.push_back(std::move(atlas));
            return &atlases.back();
        }
    }
    Log::Error("font {}: glyphs at {} px do not fit an atlas; text at that size is not drawn", path, size);
    atlas.glyphs.clear();
    atlases.push_back(std::move(atlas));
    return &atlases.back();
}

Font::Font() : m(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::string bytes, error;
    if (!ContentFile::Read(path, ContentFile::kMaxFontBytes, bytes, error)) {
        std::shared_ptr<Font> font(new Font());
        font->m_path = path;
        Log::Error("font {}: {}; text in it will not be drawn", path, error);
        return font;
    }
    return FromBytes(std::vector<unsigned char>(bytes.begin(), bytes.end()), path);
}

std::shared_ptr<Font> Font::FromBytes(std::vector<unsigned char> bytes, const std::string& name) {
    std::shared_ptr<Font> font(new Font());
    font->m_path = name;
    const std::string& path = name;
    std::string error, notes;
    auto& d = font->m->data;
    d = std::move(bytes);
    // stb_truetype trusts every offset in the file: it only sees fonts whose tables were checked.
    if (!FontFile::Check(d, error, notes) || !stbtt_InitFont(&font->m->info, d.data(), 0)) {
        Log::Error("font {}: {}; text in it will not be drawn", path,
                   error.empty() ? "not a TrueType font" : error);
        d.clear();
        return font;
    }
    if (!notes.empty()) Log::Error("font {}: {}", path, notes);
    // The characters the atlases hold must map to glyphs the font has: beyond its count (or below 0, where
    // a 32-bit glyph id of a format 12 map lands) the metrics and outlines would be read from outside their
    // tables.
    for (const Range& r : kRanges)
        for (int c = r.first; c < r.first + r.count; ++c)
            if (const int g = stbtt_FindGlyphIndex(&font->m->info, c);
                g < 0 || g >= font->m->info.numGlyphs) {
                Log::Error(
                    "font {}: 'cmap' maps U+{:04X} to glyph {}, beyond the font's {} glyphs; text in it will "
                    "not be drawn",
                    path, c, g, font->m->info.numGlyphs);
                d.clear();
                return font;
            }
    stbtt_GetFontVMetrics(&font->m->info, &font->m->ascent, &font->m->descent, &font->m->lineGap);
    font->m_valid = true;
    return font;
}

float Font::Ascent(float pixelSize) const {
    return m_valid ? float(m->ascent) * m->Scale(PixelSize(pixelSize)) : 0.0f;
}
float Font::Descent(float pixelSize) const {
    return m_valid ? float(-m->descent) * m->Scale(PixelSize(pixelSize)) : 0.0f;
}
float Font::LineHeight(float pixelSize) const {
    // The descent is normally negative in the font, so subtracting it adds height. With 1900, -500
    // and 0 at 2048 units per em, 16 px gives 2400 / 128 = 18.75.
    return m_valid ? float(m->ascent - m->descent + m->lineGap) * m->Scale(PixelSize(pixelSize)) : 0.0f;
}

glm::vec2 Font::Measure(std::string_view text, float pixelSize) const {
    if (!m_valid) return {0.0f, 0.0f};
    const int size = PixelSize(pixelSize);
    float widest = 0.0f, pen = 0.0f;
    int lines = 1;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodepoint(text, i);
        if (c == U'\n') {
            widest = std::max(widest, pen);
            pen = 0.0f;
            previous = 0;
            ++lines;
            continue;
        }
        if (previous) pen += m->Kern(size, previous, c);
        pen += m->Advance(size, c);
        previous = c;
    }
    // The last line has no newline to close it. A trailing newline still counts as starting one
    // more, empty line.
    widest = std::max(widest, pen);
    return {widest, Ascent(float(size)) + Descent(float(size)) + float(lines - 1) * LineHeight(float(size))};
}

const Texture* Font::Layout(std::string_view text, float pixelSize, glm::vec2 origin,
                            std::vector<GlyphQuad>& out) {
    if (!m_valid || text.empty()) return nullptr;
    const int size = PixelSize(pixelSize);
    const Impl::Atlas* atlas = m->Get(size, m_path);
    if (atlas->glyphs.empty()) return nullptr;
    int lines = 1;
    for (char ch : text) lines += ch == '\n' ? 1 : 0;
    // Baselines count down from the top line; stb lays glyphs out with y growing downwards.
    float baseline = origin.y + Descent(float(size)) + float(lines - 1) * LineHeight(float(size));
    float penX = origin.x, penY = 0.0f;
    char32_t previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodepoint(text, i);
        if (c == U'\n') {
            baseline -= LineHeight(float(size));
            penX = origin.x;
            previous = 0;
            continue;
        }
        if (previous) penX += m->Kern(size, previous, c);
        const float before = penX;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(atlas->glyphs.data(), atlas->width, atlas->height, m->GlyphIndex(c), &penX, &penY,
                            &q, 0);
        // Advance by the font's own metrics so drawing and Measure agree exactly.
        penX = before + m->Advance(size, c);
        if (q.x1 > q.x0 && q.y1 > q.y0)
            out.push_back({{q.x0, baseline - q.y1}, {q.x1, baseline - q.y0}, {q.s0, q.t1}, {q.s1, q.t0}});
        previous = c;
    }
    return atlas->texture.get();
}

}  // namespace slipway
