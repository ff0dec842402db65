#include "engine/render/FontFile.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace slipway {
namespace {

struct Table {
    uint64_t offset = 0, length = 0;
};

class Checker {
public:
    Checker(std::span<unsigned char> bytes, std::string& error, std::string& notes)
        : d(bytes), m_error(error), m_notes(notes) {}

    bool Run() {
        if (d.size() < 12) return Fail("is too short for a font (under 12 bytes)");
        const uint32_t version = U32(0);
        if (version == 0x4F54544F) return Fail("has CFF outlines ('OTTO'); only TrueType outlines are drawn");
        if (version == 0x74746366) return Fail("is a font collection ('ttcf'); give a single font");
        if (version != 0x00010000 && version != 0x74727565) return Fail("is not a TrueType font");
        const uint32_t numTables = U16(4);
        if (12 + 16 * uint64_t(numTables) > d.size())
            return Fail(fmt::format("lists {} tables, more than the file holds", numTables));
        for (uint32_t i = 0; i < numTables; ++i) {
            const uint64_t rec = 12 + 16 * uint64_t(i);
            const uint64_t offset = U32(rec + 8), length = U32(rec + 12);
            if (offset + length > d.size())
                return Fail(fmt::format("table '{}' runs past the end of the file", Tag(rec)));
        }
        auto need = [&](const char* tag, uint64_t minLength, Table& out) {
            const auto t = Find(tag);
            if (!t) return Fail(fmt::format("has no '{}' table", tag));
            if (t->length < minLength)
                return Fail(fmt::format("'{}' is too short ({} bytes)", tag, t->length));
            out = *t;
            return true;
        };
        Table cmap, head, hhea, hmtx, maxp, loca;
        if (!need("cmap", 4, cmap) || !need("head", 54, head) || !need("hhea", 36, hhea) ||
            !need("hmtx", 0, hmtx) || !need("maxp", 6, maxp) || !need("loca", 0, loca) ||
            !need("glyf", 0, m_glyf))
            return false;
        // Every size is divided by these: zero (or nonsense) would make the scale infinite.
        const uint32_t unitsPerEm = U16(head.offset + 18);
        if (unitsPerEm < 16 || unitsPerEm > 16384)
            return Fail(fmt::format("'head' gives {} units per em (16 to 16384 expected)", unitsPerEm));
        if (S16(hhea.offset + 4) - S16(hhea.offset + 6) <= 0)
            return Fail("'hhea' gives no height between ascent and descent");
        m_numGlyphs = U16(maxp.offset + 4);
        if (m_numGlyphs == 0) return Fail("has no glyphs");
        m_longLoca = U16(head.offset + 50);
        if (m_longLoca > 1) return Fail("'head' names an unknown glyph index format");
        m_loca = loca;
        if ((uint64_t(m_numGlyphs) + 1) * (m_longLoca ? 4 : 2) > loca.length)
            return Fail("'loca' is shorter than the glyph count needs");
        const uint32_t numLong = U16(hhea.offset + 34);
        if (numLong == 0 || numLong > m_numGlyphs) return Fail("'hhea' gives an impossible count of metrics");
        if (4 * uint64_t(numLong) + 2 * uint64_t(m_numGlyphs - numLong) > hmtx.length)
            return Fail("'hmtx' is shorter than the glyph count needs");
        if (!CheckCmap(cmap)) return false;
        m_state.assign(m_numGlyphs, 0);
        for (uint32_t g = 0; g < m_numGlyphs; ++g)
            if (!CheckGlyph(g, 0)) return false;
        CheckKern();
        CheckGpos();
        return true;
    }

private:
    bool Fail(std::string why) {
        m_error = std::move(why);
        return false;
    }
    // Reads are only made where the caller has checked the range, except through these, which check.
    bool In(uint64_t offset, uint64_t length) const { return offset + length <= d.size(); }
    uint32_t U8(uint64_t o) const { return In(o, 1) ? d[o] : 0; }
    uint32_t U16(uint64_t o) const { return In(o, 2) ? uint32_t(d[o]) << 8 | d[o + 1] : 0; }
    int32_t S16(uint64_t o) const { return int16_t(uint16_t(U16(o))); }
    uint32_t U32(uint64_t o) const { return In(o, 4) ? U16(o) << 16 | U16(o + 2) : 0; }
    std::string Tag(uint64_t o) const {
        std::string t;
        for (int i = 0; i < 4; ++i) {
            const char c = char(U8(o + uint64_t(i)));
            t += (c >= 0x20 && c < 0x7f) ? c : '?';
        }
        return t;
    }
    // The first table of the tag, as stb_truetype finds it.
    std::optional<Table> Find(const char* tag, uint64_t* record = nullptr) const {
        const uint32_t numTables = U16(4);
        for (uint32_t i = 0; i < numTables; ++i) {
            const uint64_t rec = 12 + 16 * uint64_t(i);
            if (d[rec] == uint8_t(tag[0]) && d[rec + 1] == uint8_t(tag[1]) && d[rec + 2] == uint8_t(tag[2]) &&
                d[rec + 3] == uint8_t(tag[3])) {
                if (record) *record = rec;
                return Table{U32(rec + 8), U32(rec + 12)};
            }
        }
        return std::nullopt;
    }
    // Renames an optional table so that stb_truetype does not find it.
    void Disable(const char* tag, const char* why) {
        uint64_t rec = 0;
        if (!Find(tag, &rec)) return;
        d[rec + 3] = '_';
        m_notes += fmt::format("{}'{}' {}; it is ignored", m_notes.empty() ? "" : "; ", tag, why);
    }

    bool CheckCmap(const Table& cmap) {
        const uint32_t count = U16(cmap.offset + 2);
        if (4 + 8 * uint64_t(count) > cmap.length) return Fail("'cmap' lists more encodings than it holds");
        bool found = false;
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t rec = cmap.offset + 4 + 8 * uint64_t(i);
            const uint32_t platform = U16(rec), encoding = U16(rec + 2);
            // The subtables stb_truetype may pick: Unicode, or Microsoft's BMP and full repertoire.
            if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
            const uint64_t sub = cmap.offset + U32(rec + 4);
            if (!CheckCmapSubtable(sub, cmap.offset + cmap.length)) return false;
            found = true;
        }
        if (!found) return Fail("'cmap' has no Unicode mapping");
        return true;
    }

    bool CheckCmapSubtable(uint64_t sub, uint64_t end) {
        if (sub + 4 > end) return Fail("a 'cmap' subtable lies outside the table");
        const uint32_t format = U16(sub);
        const uint64_t avail = end - sub;
        switch (format) {
            case 0:
                if (U16(sub + 2) > avail) return Fail("a 'cmap' format 0 subtable runs past its table");
                return true;
            case 6:
                if (avail < 10 || 10 + 2 * uint64_t(U16(sub + 8)) > avail)
                    return Fail("a 'cmap' format 6 subtable runs past its table");
                return true;
            case 12:
            case 13:
                if (avail < 16 || 16 + 12 * uint64_t(U32(sub + 12)) > avail)
                    return Fail("a 'cmap' format 12 subtable runs past its table");
                return true;
            case 4: {
                if (avail < 14) return Fail("a 'cmap' format 4 subtable is too short");
                const uint32_t segcount = U16(sub + 6) >> 1;
                if (segcount == 0 || 16 + 8 * uint64_t(segcount) > avail)
                    return Fail("a 'cmap' format 4 subtable runs past its table");
                // The search reads where these say; only the values that follow from the count keep it
                // inside the segments.
                uint32_t range = 1, selector = 0;
                while (range * 2 <= segcount) {
                    range *= 2;
                    ++selector;
                }
                if ((U16(sub + 8) >> 1) != range || U16(sub + 10) != selector ||
                    (U16(sub + 12) >> 1) != segcount - range)
                    return Fail("a 'cmap' format 4 subtable has a wrong search header");
                const uint64_t ends = sub + 14, starts = ends + 2 * uint64_t(segcount) + 2;
                const uint64_t rangeOffsets = starts + 4 * uint64_t(segcount);
                for (uint32_t i = 0; i < segcount; ++i) {
                    const uint32_t start = U16(starts + 2 * i), last = U16(ends + 2 * i);
                    const uint32_t offset = U16(rangeOffsets + 2 * i);
                    if (offset == 0 || start > last) continue;
                    const uint64_t at = rangeOffsets + 2 * uint64_t(i) + offset + 2 * uint64_t(last - start);
                    if (at + 2 > end) return Fail("a 'cmap' format 4 segment points outside 'cmap'");
                }
                return true;
            }
            default:
                return Fail(fmt::format("'cmap' uses subtable format {}, which is not read", format));
        }
    }

    bool GlyphRange(uint32_t glyph, uint64_t& begin, uint64_t& end) const {
        uint64_t a, b;
        if (m_longLoca) {
            a = U32(m_loca.offset + 4 * uint64_t(glyph));
            b = U32(m_loca.offset + 4 * uint64_t(glyph) + 4);
        } else {
            a = 2 * uint64_t(U16(m_loca.offset + 2 * uint64_t(glyph)));
            b = 2 * uint64_t(U16(m_loca.offset + 2 * uint64_t(glyph) + 2));
        }
        begin = m_glyf.offset + a;
        end = m_glyf.offset + b;
        return a <= b && b <= m_glyf.length;
    }

    bool CheckGlyph(uint32_t glyph, int depth) {
        if (glyph >= m_numGlyphs) return true;  // stb_truetype draws nothing for these
        if (m_state[glyph] == 2) return true;
        if (m_state[glyph] == 1 || depth > 8)
            return Fail(fmt::format("glyph {} is made of itself or nests too deep", glyph));
        uint64_t g, end;
        if (!GlyphRange(glyph, g, end)) return Fail(fmt::format("glyph {} lies outside 'glyf'", glyph));
        if (g == end) {
            m_state[glyph] = 2;
            return true;
        }
        if (end - g < 10) return Fail(fmt::format("glyph {} is shorter than its header", glyph));
        // The bitmap of a glyph is sized from its box: a box turned inside out would give a negative size.
        if (S16(g + 2) > S16(g + 6) || S16(g + 4) > S16(g + 8))
            return Fail(fmt::format("glyph {} has a box turned inside out", glyph));
        m_state[glyph] = 1;
        const int32_t contours = S16(g);
        if (contours > 0) {
            const uint64_t endPts = g + 10;
            if (endPts + 2 * uint64_t(contours) + 2 > end)
                return Fail(fmt::format("glyph {} is cut short", glyph));
            uint32_t previous = 0;
            for (int32_t c = 0; c < contours; ++c) {
                const uint32_t e = U16(endPts + 2 * uint64_t(c));
                if (c > 0 && e <= previous)
                    return Fail(fmt::format("glyph {} has contours out of order", glyph));
                previous = e;
            }
            const uint64_t instructions = U16(endPts + 2 * uint64_t(contours));
            uint64_t p = endPts + 2 * uint64_t(contours) + 2 + instructions;
            const uint32_t points = previous + 1;
            std::vector<uint8_t>& flags = m_flags;
            flags.clear();
            while (flags.size() < points) {
                if (p >= end) return Fail(fmt::format("glyph {} has fewer flags than points", glyph));
                const uint8_t flag = d[p++];
                uint32_t repeat = 0;
                if (flag & 8) {
                    if (p >= end) return Fail(fmt::format("glyph {} has fewer flags than points", glyph));
                    repeat = d[p++];
                }
                for (uint32_t r = 0; r <= repeat && flags.size() < points; ++r) flags.push_back(flag);
            }
            // stb_truetype looks one point ahead when a contour starts off the curve: past the last point
            // when that contour has only the one point.
            for (int32_t c = 0; c < contours; ++c) {
                const uint32_t last = U16(endPts + 2 * uint64_t(c));
                const uint32_t first = c == 0 ? 0 : U16(endPts + 2 * uint64_t(c - 1)) + 1;
                if (first == last && !(flags[first] & 1))
                    return Fail(fmt::format("glyph {} has a contour of one point off the curve", glyph));
            }
            uint64_t coordinates = 0;
            for (uint8_t f : flags) {
                coordinates += (f & 2) ? 1 : (f & 16) ? 0 : 2;
                coordinates += (f & 4) ? 1 : (f & 32) ? 0 : 2;
            }
            if (p + coordinates > end)
                return Fail(fmt::format("glyph {} has fewer coordinates than points", glyph));
        } else if (contours < 0) {
            uint64_t p = g + 10;
            for (bool more = true; more;) {
                if (p + 4 > end) return Fail(fmt::format("composite glyph {} is cut short", glyph));
                const uint32_t flags = U16(p), part = U16(p + 2);
                p += 4;
                if (!(flags & 2))
                    return Fail(fmt::format(
                        "composite glyph {} places a part by matching points, which is not read", glyph));
                p += (flags & 1) ? 4 : 2;
                if (flags & (1 << 3))
                    p += 2;
                else if (flags & (1 << 6))
                    p += 4;
                else if (flags & (1 << 7))
                    p += 8;
                if (p > end) return Fail(fmt::format("composite glyph {} is cut short", glyph));
                if (!CheckGlyph(part, depth + 1)) return false;
                more = flags & (1 << 5);
            }
        }
        m_state[glyph] = 2;
        return true;
    }

    void CheckKern() {
        const auto kern = Find("kern");
        if (!kern) return;
        // stb_truetype reads the first subtable's pair count at 10 and the pairs from 18.
        if (kern->length < 4) return Disable("kern", "is too short");
        if (U16(kern->offset + 2) < 1) return;
        if (kern->length < 18) return Disable("kern", "is too short");
        if (U16(kern->offset + 8) != 1) return;
        if (18 + 6 * uint64_t(U16(kern->offset + 10)) > kern->length)
            Disable("kern", "lists more pairs than it holds");
    }

    // Follows the pair-adjustment lookups as stb_truetype does for every glyph pair it may ask about.
    void CheckGpos() {
        const auto gpos = Find("GPOS");
        if (!gpos) return;
        const uint64_t base = gpos->offset, end = gpos->offset + gpos->length;
        auto fits = [&](uint64_t at, uint64_t length) { return at >= base && at + length <= end; };
        if (!fits(base, 10)) return Disable("GPOS", "is too short");
        if (U16(base) != 1 || U16(base + 2) != 0) return;
        const uint64_t list = base + U16(base + 8);
        if (!fits(list, 2)) return Disable("GPOS", "points outside itself");
        const uint32_t lookups = U16(list);
        if (!fits(list, 2 + 2 * uint64_t(lookups))) return Disable("GPOS", "points outside itself");
        for (uint32_t i = 0; i < lookups; ++i) {
            const uint64_t lookup = list + U16(list + 2 + 2 * uint64_t(i));
            if (!fits(lookup, 6)) return Disable("GPOS", "points outside itself");
            if (U16(lookup) != 2) continue;
            const uint32_t subtables = U16(lookup + 4);
            if (!fits(lookup + 6, 2 * uint64_t(subtables))) return Disable("GPOS", "points outside itself");
            for (uint32_t s = 0; s < subtables; ++s) {
                const uint64_t table = lookup + U16(lookup + 6 + 2 * uint64_t(s));
                if (!fits(table, 8)) return Disable("GPOS", "points outside itself");
                const uint32_t posFormat = U16(table);
                const uint64_t coverage = table + U16(table + 2);
                uint64_t maxIndex = 0;
                bool any = false;
                if (!fits(coverage, 4)) return Disable("GPOS", "points outside itself");
                const uint32_t coverageFormat = U16(coverage), n = U16(coverage + 2);
                if (coverageFormat == 1) {
                    if (!fits(coverage + 4, 2 * uint64_t(n))) return Disable("GPOS", "points outside itself");
                    any = n > 0;
                    maxIndex = n > 0 ? n - 1 : 0;
                } else if (coverageFormat == 2) {
                    if (!fits(coverage + 4, 6 * uint64_t(n))) return Disable("GPOS", "points outside itself");
                    for (uint32_t r = 0; r < n; ++r) {
                        const uint64_t rec = coverage + 4 + 6 * uint64_t(r);
                        const uint32_t first = U16(rec), last = U16(rec + 2);
                        if (last < first) continue;
                        any = true;
                        maxIndex = std::max<uint64_t>(maxIndex, uint64_t(U16(rec + 4)) + (last - first));
                    }
                } else {
                    continue;  // stb_truetype skips unknown coverage formats
                }
                if (!any || U16(table + 4) != 4 || U16(table + 6) != 0) continue;
                if (posFormat == 1) {
                    const uint32_t sets = U16(table + 8);
                    // The set's offset is read before the index is compared with the count.
                    if (maxIndex >= sets || !fits(table + 10, 2 * uint64_t(sets)))
                        return Disable("GPOS", "has pair sets outside itself");
                    for (uint32_t k = 0; k < sets; ++k) {
                        const uint64_t set = table + U16(table + 10 + 2 * uint64_t(k));
                        if (!fits(set, 2) || !fits(set + 2, 4 * uint64_t(U16(set))))
                            return Disable("GPOS", "has pair sets outside itself");
                    }
                } else if (posFormat == 2) {
                    if (!fits(table, 16)) return Disable("GPOS", "is cut short");
                    const uint32_t class1 = U16(table + 12), class2 = U16(table + 14);
                    for (uint64_t def : {table + U16(table + 8), table + U16(table + 10)}) {
                        if (!fits(def, 4)) return Disable("GPOS", "has class tables outside itself");
                        const uint32_t f = U16(def);
                        if (f == 1 && !(fits(def, 6) && fits(def + 6, 2 * uint64_t(U16(def + 4)))))
                            return Disable("GPOS", "has class tables outside itself");
                        if (f == 2 && !fits(def + 4, 6 * uint64_t(U16(def + 2))))
                            return Disable("GPOS", "has class tables outside itself");
                    }
                    if (!fits(table + 16, 2 * uint64_t(class1) * class2))
                        return Disable("GPOS", "has class records outside itself");
                }
            }
        }
    }

    std::span<unsigned char> d;
    std::string& m_error;
    std::string& m_notes;
    uint32_t m_numGlyphs = 0;
    uint32_t m_longLoca = 0;
    Table m_loca, m_glyf;
    std::vector<uint8_t> m_state;  // per glyph: 0 unchecked, 1 being checked, 2 fine
    std::vector<uint8_t> m_flags;
};

}  // namespace

bool FontFile::Check(std::span<unsigned char> bytes, std::string& error, std::string& notes) {
    return Checker(bytes, error, notes).Run();
}

}  // namespace slipway
