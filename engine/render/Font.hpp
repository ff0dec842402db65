#pragma once
// A TrueType font (stb_truetype) for UI text: measures and lays out UTF-8 text at any pixel size.
#include "engine/render/Texture.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace slipway {

struct GlyphQuad {
    glm::vec2 min, max;  // pixels, origin bottom-left
    glm::vec2 uvMin, uvMax;
};

// One glyph atlas is baked per whole-pixel size on first use. Covers Latin-1, general punctuation,
// arrows and the euro sign; other characters show as '?'.
class Font {
public:
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Never null. A missing or broken file logs an error naming it and gives a font that measures
    // and draws nothing (IsValid() false).
    static std::shared_ptr<Font> Load(const std::string& path = kDefaultPath);
    // The same from the bytes of a font file, named `name` in errors.
    static std::shared_ptr<Font> FromBytes(std::vector<unsigned char> bytes, const std::string& name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool IsValid() const { return m_valid; }
    const std::string& Path() const { return m_path; }

    // Sizes are the em size in pixels, rounded to whole pixels (1..256).
    float Ascent(float pixelSize) const;   // above the baseline
    float Descent(float pixelSize) const;  // below the baseline, positive
    float LineHeight(float pixelSize) const;
    // Width of the widest line by advance widths, and the height of the block: the first line's
    // ascent down to the last line's descent. Lines break at '\n'.
    glm::vec2 Measure(std::string_view text, float pixelSize) const;

    // Appends the quads that draw `text` with the bottom-left of its measured box at `origin`, and
    // returns the atlas they sample (null when nothing can be drawn). Bakes the size's atlas on first use.
    const Texture* Layout(std::string_view text, float pixelSize, glm::vec2 origin,
                          std::vector<GlyphQuad>& out);

private:
    struct Impl;
    Font();
    std::unique_ptr<Impl> m;
    std::string m_path;
    bool m_valid = false;
};

}  // namespace slipway
