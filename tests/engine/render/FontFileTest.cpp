// Fonts are checked against their own size before stb_truetype reads them: each corruption below would
// make it read outside the file. The real UI font is the base; each case breaks one thing in a copy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/FontFile.hpp"

using namespace slipway;

namespace {
using Bytes = std::vector<unsigned char>;

Bytes Dejavu() {
    std::ifstream in(Font::kDefaultPath, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
uint32_t U16(const Bytes& b, size_t o) {
    return uint32_t(b[o]) << 8 | b[o + 1];
}
uint32_t U32(const Bytes& b, size_t o) {
    return U16(b, o) << 16 | U16(b, o + 2);
}
void Put16(Bytes& b, size_t o, uint32_t v) {
    b[o] = uint8_t(v >> 8);
    b[o + 1] = uint8_t(v);
}
void Put32(Bytes& b, size_t o, uint32_t v) {
    Put16(b, o, v >> 16);
    Put16(b, o + 2, v & 0xffff);
}
// The directory record of a table.
size_t Record(const Bytes& b, const char* tag) {
    for (uint32_t i = 0; i < U16(b, 4); ++i)
        if (std::memcmp(&b[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
size_t Offset(const Bytes& b, const char* tag) {
    return U32(b, Record(b, tag) + 8);
}
// Where the format 4 cmap subtable starts.
size_t Format4(const Bytes& b) {
    const size_t cmap = Offset(b, "cmap");
    for (uint32_t i = 0; i < U16(b, cmap + 2); ++i) {
        const size_t sub = cmap + U32(b, cmap + 4 + 8 * i + 4);
        if (U16(b, sub) == 4) return sub;
    }
    ADD_FAILURE() << "no format 4 cmap";
    return 0;
}
// The first composite glyph (made of other glyphs).
size_t FirstComposite(const Bytes& b, uint32_t& index) {
    const size_t loca = Offset(b, "loca"), glyf = Offset(b, "glyf");
    const bool longLoca = U16(b, Offset(b, "head") + 50) == 1;
    for (uint32_t g = 0; g < U16(b, Offset(b, "maxp") + 4); ++g) {
        const size_t at = glyf + (longLoca ? U32(b, loca + 4 * g) : 2 * U16(b, loca + 2 * g));
        const size_t next = glyf + (longLoca ? U32(b, loca + 4 * g + 4) : 2 * U16(b, loca + 2 * g + 2));
        if (next > at && int16_t(U16(b, at)) < 0) {
            index = g;
            return at;
        }
    }
    ADD_FAILURE() << "no composite glyph";
    return 0;
}
}  // namespace

TEST(FontFile, TheUiFontPassesAsItIs) {
    Bytes font = Dejavu();
    ASSERT_GT(font.size(), 100000u);
    const Bytes before = font;
    std::string error, notes;
    EXPECT_TRUE(FontFile::Check(font, error, notes)) << error;
    EXPECT_TRUE(notes.empty()) << notes;
    EXPECT_TRUE(font == before) << "a good font is not changed";
}

TEST(FontFile, FilesThatWouldBeReadOutOfBoundsAreRefused) {
    const struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* error;
    } cases[] = {
        {"cut to its header", [](Bytes& b) { b.resize(11); }, "too short"},
        {"cut in the middle", [](Bytes& b) { b.resize(b.size() / 2); }, "runs past the end of the file"},
        {"more tables than bytes", [](Bytes& b) { Put16(b, 4, 0xffff); }, "more than the file holds"},
        {"a table beyond the end", [](Bytes& b) { Put32(b, Record(b, "hmtx") + 8, uint32_t(b.size()) - 4); },
         "'hmtx' runs past the end"},
        {"no glyph table", [](Bytes& b) { std::memcpy(&b[Record(b, "glyf")], "xxxx", 4); },
         "no 'glyf' table"},
        {"CFF outlines", [](Bytes& b) { Put32(b, 0, 0x4F54544F); }, "CFF outlines"},
        {"a collection", [](Bytes& b) { Put32(b, 0, 0x74746366); }, "collection"},
        {"more glyphs than 'loca'", [](Bytes& b) { Put16(b, Offset(b, "maxp") + 4, 0xffff); },
         "'loca' is shorter"},
        {"a glyph past 'glyf'",
         [](Bytes& b) {
             const size_t loca = Offset(b, "loca");
             const bool longLoca = U16(b, Offset(b, "head") + 50) == 1;
             if (longLoca)
                 Put32(b, loca + 4 * 10, 0x7fffffff);
             else
                 Put16(b, loca + 2 * 10, 0xffff);
         },
         "outside 'glyf'"},
        {"no units per em", [](Bytes& b) { Put16(b, Offset(b, "head") + 18, 0); }, "units per em"},
        {"no height", [](Bytes& b) { Put16(b, Offset(b, "hhea") + 6, U16(b, Offset(b, "hhea") + 4)); },
         "no height"},
        {"more metrics than 'hmtx'", [](Bytes& b) { Put16(b, Offset(b, "hhea") + 34, 0); },
         "impossible count"},
        {"a cmap search header that reads past the segments",
         [](Bytes& b) { Put16(b, Format4(b) + 12, 0xfffe); }, "wrong search header"},
        {"a cmap segment pointing outside its table",
         [](Bytes& b) {
             const size_t sub = Format4(b);
             const uint32_t segs = U16(b, sub + 6) / 2;
             Put16(b, sub + 16 + 6 * segs, 0xfffe);  // the first segment's idRangeOffset
             Put16(b, sub + 16 + 2 * segs, 0);       // covering from 0
             Put16(b, sub + 14, 0xfffe);             // up to U+FFFE
         },
         "points outside 'cmap'"},
        {"a composite glyph made of itself",
         [](Bytes& b) {
             uint32_t g = 0;
             const size_t at = FirstComposite(b, g);
             Put16(b, at + 12, g);
         },
         "made of itself"},
        // Found by fuzzing: stb_truetype sizes a glyph's bitmap from this box, and a negative size reached
        // memset.
        {"a glyph box turned inside out",
         [](Bytes& b) {
             const size_t loca = Offset(b, "loca"), glyf = Offset(b, "glyf");
             const bool longLoca = U16(b, Offset(b, "head") + 50) == 1;
             const size_t at = glyf + (longLoca ? U32(b, loca + 4 * 36) : 2 * U16(b, loca + 2 * 36));
             Put16(b, at + 2, 0x7000);  // xMin far beyond xMax
         },
         "turned inside out"},
        {"a glyph with more points than coordinates",
         [](Bytes& b) {
             const size_t loca = Offset(b, "loca"), glyf = Offset(b, "glyf");
             const bool longLoca = U16(b, Offset(b, "head") + 50) == 1;
             for (uint32_t g = 1;; ++g) {
                 const size_t at = glyf + (longLoca ? U32(b, loca + 4 * g) : 2 * U16(b, loca + 2 * g));
                 if (int16_t(U16(b, at)) > 0) {
                     const uint32_t contours = U16(b, at);
                     Put16(b, at + 10 + 2 * (contours - 1), 0xfff0);  // the last contour ends at point 65520
                     return;
                 }
             }
         },
         "fewer"},
    };
    for (const Case& c : cases) {
        Bytes font = Dejavu();
        c.damage(font);
        std::string error, notes;
        EXPECT_FALSE(FontFile::Check(font, error, notes)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        // Through the loader: refused with a line naming the file, never read.
        LogCapture log;
        const auto loaded = Font::FromBytes(font, "damaged.ttf");
        EXPECT_FALSE(loaded->IsValid()) << c.what;
        EXPECT_TRUE(log.Contains("font damaged.ttf: ")) << c.what;
        EXPECT_EQ(loaded->Measure("Ab", 20.0f), glm::vec2(0.0f)) << c.what;
    }
}

TEST(FontFile, BrokenKerningIsSwitchedOffAndTheFontStillDraws) {
    Bytes font = Dejavu();
    const size_t gpos = Offset(font, "GPOS");
    Put16(font, gpos + 8, 0xfff0);  // the lookup list lies outside the table
    Bytes checked = font;
    std::string error, notes;
    EXPECT_TRUE(FontFile::Check(checked, error, notes)) << error;
    EXPECT_EQ(std::memcmp(&checked[Record(checked, "GPO_")], "GPO_", 4), 0) << "renamed, so not read";
    EXPECT_NE(notes.find("'GPOS' points outside itself; it is ignored"), std::string::npos) << notes;
    LogCapture log;
    const auto loaded = Font::FromBytes(font, "kerning.ttf");
    EXPECT_TRUE(loaded->IsValid());
    EXPECT_GT(loaded->Measure("AVA", 20.0f).x, 0.0f);
    EXPECT_TRUE(log.Contains("font kerning.ttf: 'GPOS'"));
}

// Inputs the font fuzz target found, each of which made stb_truetype read or write out of bounds (an
// infinite scale, a negative bitmap size, a look past the last point, a character mapped to a negative
// glyph id); all are refused now.
TEST(FontFile, FuzzFindingsAreRefused) {
    const char* const found[] = {
        "000100000008004000030040636d6170000000000000008c0000002c676c796600000000000000b800000038686561640021"
        "0000000000f00000003668686561000000000000012800000024686d7478000000000000014c0000000c6b65726e00000000"
        "00000158000000186c6f63610000000000000170000000086d61787000000000000001780000000600000001000300010000"
        "000c000000000170000000086d61787000000000000001780000000600010000000000010000000001f40001000000000000"
        "5f0f3cf5000003e80000000000000000ffff0000000003e802bc0022000100000003000101f4000000010000000100000000"
        "00005f0f3cf5000003e8000000000000000000000000000000000000000003e802bc00000008000200000000000000010000"
        "0320ff38000003e80000000003e800010000000000000000000000000000000301f4000001f4000003e8000000fefffeffff"
        "ffebff01000100186c6f636100000000ffb0000000100010001c0000500000030000",
        "000100000008004000030040636d6170000000000000008c0000002c676c796600000000000000b800000038686561640000"
        "0000000000f00000003668686561000000000000012800000024686d7478000000000000014c0000000c6b65721700000000"
        "00000058000000186c6f63610000000000000170000000086d61787000000000000001780000000600000001000003e80000"
        "000000000000000000000000000000020042ffff00000041ffffffc0000100000000000152ff000001f402bc00020000fa01"
        "0100fa00fa0000000002bcfd44000000ffff0000000003e802bc0022010000000003000101f4000000010000000100000000"
        "00005f0f3cf5000003e8000000000000000000000000000000000000000003e802bc00000008000200000000000000010000"
        "0320ff37000003e80000000003e800010000000000000000000000000000000301f4000001f4000003e80000000000010000"
        "00140001000100060000000000010002ffb0000000100010001c0000500000030000",
        "000100000008004000030040636d6170000000000000008c0000002c676c7966000000000000009800000038686561640000"
        "0000000000f00000003668686561000000000000012800000024686d7478000000000000014c0000000c6b652d6e00000000"
        "00000158000000186c6f63610000000000000170000000086d61787000000000000001780000000600000001000300010000"
        "0020000001780000000000010006000300000003e8000000000000000000000000000000000000000003e802bc000000e800"
        "00000003e800010000000000000000000000000000000300f4000001f4000003e80000000000010000001400010001000600"
        "000600000000000100000000100010001c00000000005f0f3cf5000003e80000000000000000000000000000000000000000"
        "03e802bc000000e80000000003e800010000000000000000000000000000000300f4000001f4000003e80000000000010000"
        "00140001000100060000000000010002ffb0000000100010001c0000500000030000",
        "000100000008004000030040636d6170000000000000008c0000002c676c796600000000000000b800000038686561640000"
        "0000000000f00000003668686561000000000000012800000024686d7478000000000000014c0000000c6b65726e00000000"
        "00000158000000186c6f63610000000000000123000000086d617870000000000000017800000006000c00050003003f0010"
        "8b000000000100000000000200ddacd7014061000000000000000000000000000000000000000003e802bc00000008000200"
        "00000000000001000003200100000014000100010006b500000000ff39000003e80000000003e80001000000000000008000"
        "00005f0f3cf5000003e800000000000000000000000000000000030000f8e80002bc00000008000200000000000000010000"
        "03200100000014000100010006b50000000004cbfffffc17ffff000003e800010000000000000000000000000000000301f4"
        "000001f4000003e8000000000001000000140001000100060000000000560002ffb000000000",
    };
    for (const char* hex : found) {
        Bytes font;
        for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
            font.push_back(uint8_t(std::stoi(std::string(hex + i, 2), nullptr, 16)));
        LogCapture log;
        EXPECT_FALSE(Font::FromBytes(font, "found.ttf")->IsValid()) << hex;
        EXPECT_TRUE(log.Contains("font found.ttf: ")) << hex;
    }
}

// A character map may name a glyph past the font's last one, or a negative glyph id through a format 12
// map (the fuzzer found this file): stb_truetype would read that glyph's metrics from outside the metrics
// table. Such a font is refused, and measuring with it reads nothing. AddressSanitizer sees the read.
TEST(FontFile, ACharacterMappedPastTheLastGlyphIsMeasuredWithoutReadingOutside) {
    const char* hex =
        "000100000008004000030040636d6170000000000000008c0000002c676c796600000000000000b800000038686561640000"
        "0000000000f00000003668686561000000000000012800000024686d7478000000000000014c0000000c6b65726e00000000"
        "00000158000000186c6f63610000000000000170000000086d61787000000000000001780000000600000001000300010000"
        "000c000cffdfffffffc000010000000000010000000001f40244fffdfffffefef8000000fa00fa00000257fd440000000101"
        "01000000fa00fa000002bcfd44000000ffff0000000003e802bc0022000100000003000101f4000000010000000100000000"
        "00005f0f3cf5000003e8000000000000000000000000000000000000000003e802bc00000008000200000000000000010000"
        "0320ff32000003e80000000003e800010000000000000000000000000000000301f4000001f4000003e80000000000010000"
        "00140001000100060000000000010002ffb0000000000010001c0000500000030000";
    Bytes font;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        font.push_back(uint8_t(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    LogCapture log;
    const auto loaded = Font::FromBytes(font, "found.ttf");
    EXPECT_FALSE(loaded->IsValid()) << "its map sends a character to a negative glyph id";
    const glm::vec2 size = loaded->Measure("AVAW To\n\xc3\x84\xc3\xa9\xe2\x82\xac\xe2\x86\x92?", 13.0f);
    EXPECT_TRUE(std::isfinite(size.x) && std::isfinite(size.y));
}

// A glyph wider than the largest atlas (found by the font fuzz target) is not packed past the atlas's
// pixels: stb_truetype's own packer would place it at a row's start anyway and draw beyond the buffer.
TEST(FontFile, AGlyphWiderThanEveryAtlasIsNotDrawnPastItsPixels) {
    const char* hex =
        "000100000008004000030040636d6170000000000000008c0000002c676c796600000000000000b800000038686561640000"
        "0000000000f00000003668686561000000000000012800000024686d7478000000000000014c0000000c6b65726e00000000"
        "0000013d000000186c6f63610400000500000170000000086d61787000000080000001780000000600000001000001060000"
        "000001000001060000000000010002000200000002000000020042ffff00000041ffffffc0000100000002bc000200010001"
        "0100003afa005700fd0044bc00020000ffff0000000003e802bc0022000100000003000101f4000000010000000100000000"
        "00005f0f3cf500000014ffffff000000000000000000000000000000000003e802c600000008000200000000000000010000"
        "0320ff37000003e80000000003e800010000000000000000000000000000000301f4000001f4000003e8000000000001ff00"
        "00000000f00000003537000000010002ffb0000000100010001c0000500000030000";
    Bytes font;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        font.push_back(uint8_t(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    LogCapture log;
    const auto loaded = Font::FromBytes(font, "wide.ttf");
    std::vector<GlyphQuad> quads;
    (void)loaded->Layout("AVAW To 0123", 11.0f, {0.0f, 0.0f}, quads);
    for (const GlyphQuad& q : quads) EXPECT_TRUE(std::isfinite(q.min.x) && std::isfinite(q.max.y));
}
