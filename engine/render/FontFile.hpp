#pragma once
// Checks a TrueType file against its own size before stb_truetype sees it. stb_truetype trusts every
// offset and count in the file and reads wherever they point, so a cut or hostile font would be read out
// of bounds. Check walks what stb_truetype will read, the way it reads it: the table directory, the
// tables it needs (cmap and the subtable it picks, head, hhea, hmtx, maxp, loca, glyf with every glyph's
// contours, flags, points and components), and the optional kerning tables (kern, GPOS).
//
// A broken required table refuses the font. A broken optional kerning table is switched off in `bytes`
// (its tag is renamed, so stb_truetype does not find it) and named in `notes`; the font then draws
// without that kerning. Fonts with CFF outlines (OpenType 'OTTO') and collections are refused: the game
// draws TrueType outlines from single fonts.
#include <span>
#include <string>

namespace slipway {

class FontFile {
public:
    static bool Check(std::span<unsigned char> bytes, std::string& error, std::string& notes);
};

}  // namespace slipway
