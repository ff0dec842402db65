// Image files: a header claiming a huge picture is refused before anything is decoded or allocated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Image.hpp"

using namespace slipway;

namespace {
// A PNG signature and header chunk of the given size, and nothing else.
std::vector<unsigned char> PngHeader(uint32_t w, uint32_t h) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
    for (unsigned char c : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(c);  // 8-bit RGBA, then a CRC
    return b;
}
}  // namespace

TEST(Image, PicturesLargerThanAllowedAreRefusedFromTheHeader) {
    for (auto [w, h] : {std::pair{16384u, 16384u}, std::pair{8193u, 1u}, std::pair{1u, 9000u}}) {
        Image out;
        std::string error;
        EXPECT_FALSE(Image::Decode(PngHeader(w, h), "huge.png", out, error)) << w << "x" << h;
        EXPECT_NE(error.find("more than the 8192x8192 allowed"), std::string::npos) << error;
        EXPECT_TRUE(out.Empty());
    }
    // Within the limit the same header is only refused as the cut file it is.
    Image out;
    std::string error;
    EXPECT_FALSE(Image::Decode(PngHeader(64, 64), "cut.png", out, error));
    EXPECT_NE(error.find("not a readable image"), std::string::npos) << error;
}
