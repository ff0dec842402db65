// libFuzzer target: any bytes as a font file are refused or measure and lay out text without reading
// outside the file. stb_truetype is compiled in here so the sanitizers see inside it.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/render/Font.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace slipway;
    static bool once = [] {
        Log::SetLevel(LogLevel::Off);
        return true;
    }();
    (void)once;
    auto font = Font::FromBytes(std::vector<unsigned char>(data, data + size), "fuzz.ttf");
    if (font->IsValid()) {
        std::vector<GlyphQuad> quads;
        (void)font->Measure("AVAW To\nÄé€→?", 13.0f);
        (void)font->Layout("AVAW To\nÄé€→ 0123", 11.0f, {0.0f, 0.0f}, quads);
    }
    return 0;
}
