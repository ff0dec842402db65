// soundgen: writes every sound clip of the game (and the README that lists them) from synthesis
// alone, so the clips can be rebuilt, changed and reviewed like code.
//   soundgen [--out DIR]        clips and README.md into DIR (default: the repository's content/audio)
//   soundgen --test-tones DIR   the 0.5 s tones the audio tests encode to Ogg (see make_test_data.sh)
#include "Clip.hpp"
#include "WavWriter.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace slipway::soundgen;

namespace {

// A loop clicks when its last sample does not lead into its first as its other samples lead into
// each other; a step at the seam much larger than the clip's usual steps is audible.
bool SeamIsClean(const Buffer& b, double& seamStep, double& usualStep) {
    std::vector<double> steps;
    steps.reserve(b.size());
    for (std::size_t i = 1; i < b.size(); ++i) steps.push_back(std::fabs(double(b[i]) - b[i - 1]));
    std::sort(steps.begin(), steps.end());
    usualStep = steps[steps.size() * 99 / 100];
    seamStep = std::fabs(double(b.front()) - b.back());
    return seamStep <= usualStep * 1.5 + 1e-3;
}

int WriteTestTones(const std::string& dir) {
    std::string error;
    auto tone = [](double hz) {
        Buffer b(Samples(0.5));
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = float(0.5 * std::sin(2.0 * kPi * hz * double(i) / kRate));
        return b;
    };
    std::filesystem::create_directories(dir);
    if (!WriteWav16(dir + "/tone_440_mono.wav", {tone(440)}, error) ||
        !WriteWav16(dir + "/tone_440_660_stereo.wav", {tone(440), tone(660)}, error)) {
        std::fprintf(stderr, "soundgen: cannot write test tones into '%s': %s\n", dir.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

std::string Readme(const std::vector<Clip>& clips) {
    std::string s =
        "# Sound clips\n\n"
        "Every clip here is synthesised by `tools/soundgen` (oscillators, noise, envelopes and filters "
        "only):\n"
        "16-bit mono WAV at 22050 Hz. Do not edit the files by hand; change the generator and run it again.\n"
        "Clips marked as loops join their end to their start without a click, so the game can set its\n"
        "sources to loop them.\n\n"
        "| file | seconds | loops | sound |\n|---|---|---|---|\n";
    for (const Clip& c : clips)
        s += fmt::format("| `{}.wav` | {:.2f} | {} | {} |\n", c.name, double(c.samples.size()) / kRate,
                         c.loops ? "yes" : "no", c.description);
    s += "\n## Regenerating\n\n"
         "```\n"
         "cmake -S . -B build && cmake --build build --target soundgen\n"
         "build/tools/soundgen/soundgen --out content/audio\n"
         "```\n\n"
         "The noise comes from fixed seeds, so with the same compiler and C library an unchanged generator\n"
         "writes the same bytes and leaves `git status` clean. The generator refuses to write a loop whose\n"
         "seam would click. `tools/soundgen/make_test_data.sh` rebuilds the audio tests' Ogg files.\n";
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = SOUNDGEN_DEFAULT_OUT;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--out" || arg == "--test-tones") && i + 1 < argc) {
            if (arg == "--test-tones") return WriteTestTones(argv[i + 1]);
            out = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::printf("usage: soundgen [--out DIR] | --test-tones DIR\n");
            return 0;
        } else {
            std::fprintf(stderr, "soundgen: unknown argument '%s' (try --help)\n", arg.c_str());
            return 2;
        }
    }

    std::vector<Clip> clips = MakeEffects();
    for (auto* make : {&MakeJingles, &MakeMusic}) {
        auto more = make();
        clips.insert(clips.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }

    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    int failures = 0;
    std::size_t bytes = 0;
    for (const Clip& c : clips) {
        double seam = 0.0, usual = 0.0;
        if (c.loops && !SeamIsClean(c.samples, seam, usual)) {
            std::fprintf(stderr,
                         "soundgen: %s: loop seam step %.4f against usual steps of %.4f would click\n",
                         c.name.c_str(), seam, usual);
            ++failures;
            continue;
        }
        std::string error;
        const std::string path = out + "/" + c.name + ".wav";
        if (!WriteWav16(path, {c.samples}, error)) {
            std::fprintf(stderr, "soundgen: cannot write '%s': %s\n", path.c_str(), error.c_str());
            ++failures;
            continue;
        }
        bytes += 44 + c.samples.size() * 2;
        std::printf("%-18s %6.2f s  %-5s peak %.2f\n", c.name.c_str(), double(c.samples.size()) / kRate,
                    c.loops ? "loop" : "once", Peak(c.samples));
    }
    std::ofstream(out + "/README.md") << Readme(clips);
    std::printf("%zu clips, %.1f MB in %s\n", clips.size(), double(bytes) / 1e6, out.c_str());
    return failures ? 1 : 0;
}
