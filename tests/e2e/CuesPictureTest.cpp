// The depth cues as a player sees them: the real binary plays level 1 headless and takes a picture while
// the roof crane's hook comes down. The plumb line and its ring show in the yard, and the hook view shows
// in its frame; with the hook view switched off in the stored settings the same run differs only there
// (and on the HOOK button's caption), so the inset is the top-down picture and nothing else changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Image.hpp"
#include "engine/store/KeyValueStore.hpp"

using namespace slipway;

namespace {

constexpr int kWidth = 960, kHeight = 540;

// Runs level 1 for `frames` frames into `dir` and loads the picture; false when no picture could be made.
bool Shoot(const std::string& dir, int frames, Image& image) {
    const std::string shot = dir + "/shot.png";
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string env =
        "ASAN_OPTIONS='" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0' ";
    const std::string command = env + SLIPWAY_BINARY_DIR +
                                "/slipway --headless --scene 4 --autoplay --level 1 --frames " +
                                std::to_string(frames) + " --size " + std::to_string(kWidth) + "x" +
                                std::to_string(kHeight) + " --shadows off --screenshot " + shot +
                                " --data-dir " + dir + " --log-level error > " + dir + "/out.txt 2>&1";
    std::system(command.c_str());  // the level is not finished in so few frames: the exit code says so
    std::string error;
    return std::filesystem::exists(shot) && Image::Load(shot, image, error);
}

bool Orange(glm::u8vec4 p) {
    return p.r > 200 && p.g > 70 && p.g < 160 && p.b < 80;
}

}  // namespace

TEST(CuesPicture, TheDropLineAndTheHookViewShowWhileTheHookComesDown) {
    char pattern[] = "/tmp/slipway-cues-picture-XXXXXX";
    const std::string root = mkdtemp(pattern);
    const std::string on = root + "/on", off = root + "/off";
    std::filesystem::create_directories(on);
    std::filesystem::create_directories(off);
    KeyValueStore::Open(off)->SetInt("HookView", 0);

    Image withView, without;
    if (!Shoot(on, 300, withView) || !Shoot(off, 300, without))
        GTEST_SKIP() << "no picture (no offscreen OpenGL?)";
    ASSERT_EQ(withView.Width(), kWidth);
    ASSERT_EQ(without.Width(), kWidth);

    // The hook view's frame hangs from the top-left corner: 24 canvas units in, 190 down, 400 x 300, and
    // the canvas is 1080 units tall (half a unit per pixel here).
    const int fx0 = 12, fx1 = 212, fy1 = kHeight - 95, fy0 = kHeight - 245;
    // The HOOK button left of the camera button in the top row.
    const int bx0 = kWidth - 231, bx1 = kWidth - 177, by1 = kHeight - 6, by0 = kHeight - 64;
    int inFrame = 0, elsewhere = 0, orange = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const glm::ivec4 d = glm::abs(glm::ivec4(withView.At(x, y)) - glm::ivec4(without.At(x, y)));
            const bool differs = d.r + d.g + d.b > 30;
            const bool frame = x >= fx0 && x < fx1 && y >= fy0 && y < fy1;
            const bool button = x >= bx0 && x < bx1 && y >= by0 && y < by1;
            if (differs && frame) ++inFrame;
            if (differs && !frame && !button) ++elsewhere;
            if (!frame && Orange(withView.At(x, y))) ++orange;
        }
    EXPECT_GT(inFrame, (fx1 - fx0) * (fy1 - fy0) / 8) << "the hook view is not in its frame";
    // Straight above the hook, the picture has the yellow hook (in its orange ring) in the middle.
    const auto hookAt = [](const Image& image, int cx, int cy) {
        int n = 0;
        for (int y = cy - 15; y <= cy + 15; ++y)
            for (int x = cx - 15; x <= cx + 15; ++x) {
                const glm::u8vec4 p = image.At(x, y);
                if ((p.r > 200 && p.g > 140 && p.b < 90) || Orange(p)) ++n;
            }
        return n;
    };
    const int cx = (fx0 + fx1) / 2, cy = (fy0 + fy1 - 17) / 2;  // below the frame's caption
    EXPECT_GT(hookAt(withView, cx, cy), 100) << "no hook in the middle of the hook view";
    EXPECT_LT(hookAt(without, cx, cy), 20);
    EXPECT_LT(elsewhere, 20) << "switching the hook view off changed the picture outside its frame";
    EXPECT_GT(orange, 40) << "no drop line or ring in the yard";
    std::filesystem::remove_all(root);
}
