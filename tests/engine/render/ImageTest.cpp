// CPU images: box downscaling for thumbnails, and JPEG writing that reads back as what was written.
#include "engine/render/Image.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace slipway::test {
namespace {

TEST(ImageFile, DownscalingAveragesBlocksAndKeepsTheProportions) {
    // 8x4: the left half black, the right half white, one red pixel in the top-right block.
    Image image(8, 4, {0, 0, 0, 255});
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) image.Set(x, y, {255, 255, 255, 255});
    image.Set(7, 3, {255, 0, 0, 255});
    const Image half = image.Downscaled(4);
    ASSERT_EQ(half.Width(), 4);
    ASSERT_EQ(half.Height(), 2);
    EXPECT_EQ(half.At(0, 0), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(half.At(2, 0), glm::u8vec4(255, 255, 255, 255));
    EXPECT_EQ(half.At(3, 1), glm::u8vec4(255, 191, 191, 255)) << "a quarter of the block is red";
    EXPECT_EQ(image.Downscaled(100).Width(), 8) << "never enlarged";
}

TEST(ImageFile, JpegsReadBackCloseToWhatWasWritten) {
    Image image(64, 32, {30, 120, 200, 255});
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x) image.Set(x, y, {240, 200, 20, 255});
    const auto path = std::filesystem::temp_directory_path() / "slipway-image-test.jpg";
    std::string error;
    ASSERT_TRUE(image.WriteJpg(path.string(), 90, error)) << error;
    Image back;
    ASSERT_TRUE(Image::Load(path.string(), back, error)) << error;
    std::filesystem::remove(path);
    ASSERT_EQ(back.Width(), 64);
    ASSERT_EQ(back.Height(), 32);
    // Rows keep their order (bottom row first in memory, both ways).
    for (glm::ivec2 p : {glm::ivec2(8, 4), glm::ivec2(50, 28)}) {
        const glm::ivec4 d = glm::abs(glm::ivec4(back.At(p.x, p.y)) - glm::ivec4(image.At(p.x, p.y)));
        EXPECT_LE(std::max({d.r, d.g, d.b}), 8) << p.x << "," << p.y;
    }
    EXPECT_FALSE(image.WriteJpg("/no/such/folder/x.jpg", 90, error));
    EXPECT_NE(error.find("/no/such/folder/x.jpg"), std::string::npos);
}

// A PNG chunk that claims more bytes than the file holds is refused before stb_image reserves that much
// memory (the image fuzz target found a 266-byte file that asked for 2 GiB).
TEST(ImageFile, APngChunkLongerThanTheFileIsRefusedBeforeDecoding) {
    const std::string path = "/tmp/slipway-image-chunk-" + std::to_string(::getpid()) + ".png";
    Image image(4, 4, {9, 9, 9, 255});
    std::string error;
    ASSERT_TRUE(image.WritePng(path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    Image back;
    ASSERT_TRUE(Image::Decode(bytes, "whole.png", back, error)) << error;
    // The first chunk after the signature is IHDR; the next is the picture's data: claim 2 GiB for it.
    const size_t idat = 8 + 12 + 13;
    bytes[idat] = 0x7f;
    bytes[idat + 1] = bytes[idat + 2] = bytes[idat + 3] = 0xff;
    EXPECT_FALSE(Image::Decode(bytes, "claims.png", back, error));
    EXPECT_NE(error.find("claims.png: a PNG chunk at byte 33 claims 2147483647 bytes"), std::string::npos)
        << error;
    EXPECT_TRUE(back.Empty());
}

}  // namespace
}  // namespace slipway::test
