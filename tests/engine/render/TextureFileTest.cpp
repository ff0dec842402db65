// Picture files as textures: the size comes from the header at once and the pixels are decoded on first
// use, so runs that never draw decode nothing; a file that is a picture only in its header becomes the
// magenta fallback when decoded, with one error naming it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture.hpp"

namespace slipway::test {
namespace {

std::string TempPath(const char* name) {
    return std::string("/tmp/slipway-texture-") + std::to_string(::getpid()) + "-" + name;
}

TEST(TextureFile, TheSizeIsReadAtOnceAndThePixelsOnFirstUse) {
    const std::string path = TempPath("ok.png");
    Image image(6, 3, {10, 200, 30, 255});
    std::string error;
    ASSERT_TRUE(image.WritePng(path, error)) << error;
    auto t = Texture::Load(path);
    EXPECT_EQ(t->Width(), 6);
    EXPECT_EQ(t->Height(), 3);
    EXPECT_FALSE(t->IsFallback());
    EXPECT_EQ(t->Pixels().At(5, 2), glm::u8vec4(10, 200, 30, 255));
    std::remove(path.c_str());
}

TEST(TextureFile, AHeaderWithoutAPictureBecomesTheFallbackWhenDecoded) {
    const std::string path = TempPath("torn.png");
    Image image(64, 64, {1, 2, 3, 255});
    std::string error;
    ASSERT_TRUE(image.WritePng(path, error)) << error;
    {  // keep the header and the first bytes of the image data only: a file cut short while copied
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, 40);
    }
    LogCapture log;
    auto t = Texture::Load(path);
    EXPECT_EQ(t->Width(), 64) << "the header is whole";
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(t->Pixels().Width(), 2);
    EXPECT_TRUE(t->IsFallback());
    EXPECT_EQ(t->Pixels().At(0, 0), glm::u8vec4(255, 0, 255, 255));
    EXPECT_EQ(log.Count(path), 1u);
    std::remove(path.c_str());

    auto missing = Texture::Load(TempPath("nowhere.png"));
    EXPECT_TRUE(missing->IsFallback()) << "a missing file is known at once";
}

}  // namespace
}  // namespace slipway::test
