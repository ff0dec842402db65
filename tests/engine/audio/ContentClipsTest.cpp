// The shipped clips: the ones the game's sound designer relies on exist, load through the engine's
// own decoder, and the loops join end to start without a click.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace slipway {
namespace {

// Steady loops (machine noise) must also keep their level across the seam; rhythmic ones (the
// beep, music) only need a continuous waveform there.
enum class Loop { No, Steady, Rhythmic };

struct Expected {
    const char* name;
    Loop loop;
    float minSeconds, maxSeconds;
};

const Expected kClips[] = {
    {"crane_motor", Loop::Steady, 1, 4},
    {"welding", Loop::Steady, 1, 4},
    {"spray_painting", Loop::Steady, 1, 4},
    {"spray_tool", Loop::Steady, 0.5, 4},
    {"tree_cutting", Loop::Steady, 1, 4},
    {"tank_engine", Loop::Steady, 1, 4},
    {"indicator_beep", Loop::Rhythmic, 0.2, 2},
    {"hammer_hit", Loop::No, 0.1, 1},
    {"button_click", Loop::No, 0.01, 0.3},
    {"level_complete_1", Loop::No, 1, 5},
    {"level_complete_2", Loop::No, 1, 5},
    {"level_complete_3", Loop::No, 1, 5},
    {"level_fail", Loop::No, 1, 5},
    {"times_up", Loop::No, 1, 5},
    {"achievement", Loop::No, 1, 5},
    {"music_menu", Loop::Rhythmic, 15, 30},
    {"music_gameplay", Loop::Rhythmic, 15, 30},
};

double Rms(const std::vector<std::int16_t>& s, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(end - begin));
}

TEST(ContentClips, LoadAndLoopSeamlessly) {
    for (const Expected& e : kClips) {
        SCOPED_TRACE(e.name);
        LogCapture log;
        auto clip = AudioClip::Load(std::string(SLIPWAY_CONTENT_DIR) + "/audio/" + e.name + ".wav");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_GE(clip->Length(), e.minSeconds);
        EXPECT_LE(clip->Length(), e.maxSeconds);
        const auto& s = clip->Pcm().samples;
        const int peak = std::abs(int(
            *std::max_element(s.begin(), s.end(), [](auto a, auto b) { return std::abs(a) < std::abs(b); })));
        EXPECT_GT(peak, 8000) << "too quiet to use";
        EXPECT_LT(peak, 32767) << "clipped";
        if (e.loop == Loop::No) continue;

        // No step at the seam beyond the clip's own steps, and no dip or swell in level across it.
        std::vector<int> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 99 / 100), steps.end());
        const int usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), usual * 3 / 2 + 32);
        const std::size_t w = 441;  // 20 ms
        const double head = Rms(s, 0, w), tail = Rms(s, s.size() - w, s.size());
        if (e.loop == Loop::Steady) {
            EXPECT_LT(std::max(head, tail) / std::max(1.0, std::min(head, tail)), 2.0);
        }
    }
}

}  // namespace
}  // namespace slipway
