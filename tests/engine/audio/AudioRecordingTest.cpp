// Plays a tone through OpenAL Soft's wave backend and checks what was actually mixed. OpenAL picks
// its backend once per process, so the recording runs in a child process: this test binary started
// again with SLIPWAY_AUDIO_RECORD_TO set, which records before gtest ever starts.
#include "engine/audio/AudioChannel.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioTestSupport.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace slipway {
namespace {

constexpr float kLeadIn = 0.2f;
constexpr float kToneSeconds = 0.5f;
constexpr float kTail = 0.5f;
constexpr double kToneHz = 440.0;

// Lets the mixer run for a while, advancing the clock the way the frame loop would.
void RunFor(AudioDevice& device, float seconds) {
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = std::chrono::steady_clock::now();
        device.Update(std::chrono::duration<float>(now - last).count());
        last = now;
        if (std::chrono::duration<float>(now - start).count() >= seconds) return;
    }
}

int RecordTone(const char* path) {
    AudioDevice device;
    if (!device.Open({AudioBackend::Wave, path})) return 2;
    AudioChannel channel(device);
    channel.SetClip(AudioClip::FromPcm("tone", test::Sine(kToneHz, 1.0, 22050, 0.5)));
    channel.SetLoop(true);
    RunFor(device, kLeadIn);
    channel.Play();
    RunFor(device, kToneSeconds);
    channel.Stop();
    RunFor(device, kTail);
    if (!channel.IsPlaying() && device.HasOutput()) return 0;
    return 3;
}

const bool kRecordingChild = [] {
    if (const char* path = std::getenv("SLIPWAY_AUDIO_RECORD_TO")) std::exit(RecordTone(path));
    return false;
}();

// OpenAL Soft records 32-bit float frames in a WAVE_FORMAT_EXTENSIBLE file.
struct Recording {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
};

bool ReadRecording(const std::string& path, Recording& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
    auto u16 = [&](std::size_t at) {
        return std::uint16_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
    };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | (std::uint32_t(u16(at + 2)) << 16); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return error = "not a RIFF file", false;
    int bits = 0, tag = 0;
    for (std::size_t pos = 12; pos + 8 <= b.size();) {
        const std::uint32_t size = std::min<std::uint32_t>(u32(pos + 4), std::uint32_t(b.size() - pos - 8));
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
            tag = u16(pos + 8);
            out.channels = u16(pos + 10);
            out.rate = int(u32(pos + 12));
            bits = u16(pos + 22);
            if (tag == 0xFFFE) tag = u16(pos + 32);
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            if (tag != 3 || bits != 32)
                return error = "expected float samples, format " + std::to_string(tag), false;
            out.samples.resize(size / 4);
            std::memcpy(out.samples.data(), &b[pos + 8], out.samples.size() * 4);
        }
        pos += 8 + size + (size & 1u);
    }
    if (out.samples.empty() || out.channels <= 0) return error = "no samples", false;
    return true;
}

TEST(AudioRecording, ToneIsHeardWhilePlayingAndSilenceFollowsStop) {
    ASSERT_FALSE(kRecordingChild);
    const std::string wav = (std::filesystem::path(testing::TempDir()) /
                             ("slipway_audio_recording_" + std::to_string(getpid()) + ".wav"))
                                .string();
    std::filesystem::remove(wav);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SLIPWAY_AUDIO_RECORD_TO=", 24) != 0) env.emplace_back(*e);
    env.push_back("SLIPWAY_AUDIO_RECORD_TO=" + wav);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self, nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    // A hung mixer must not hang the suite.
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
        if (waited == 3000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the recording process did not finish";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "recording process status " << status;

    Recording rec;
    std::string error;
    ASSERT_TRUE(ReadRecording(wav, rec, error)) << wav << ": " << error;
    const std::size_t frames = rec.samples.size() / std::size_t(rec.channels);
    const std::size_t window = std::size_t(rec.rate) / 100;  // 10 ms
    std::vector<double> rms;
    for (std::size_t w = 0; (w + 1) * window <= frames; ++w) {
        double sum = 0.0;
        for (std::size_t i = w * window; i < (w + 1) * window; ++i)
            for (int ch = 0; ch < rec.channels; ++ch)
                sum += double(rec.samples[i * rec.channels + ch]) * rec.samples[i * rec.channels + ch];
        rms.push_back(std::sqrt(sum / double(window * rec.channels)));
    }
    ASSERT_GT(rms.size(), 100u) << "recording is too short";

    // One loud stretch about as long as the tone played; silence before it and all the way after it.
    constexpr double kLoud = 0.05, kSilent = 1e-4;
    std::size_t first = rms.size(), last = 0;
    for (std::size_t w = 0; w < rms.size(); ++w)
        if (rms[w] > kSilent) first = std::min(first, w), last = w;
    ASSERT_LT(first, rms.size()) << "nothing was heard";
    // The wave backend mixes in real time; on a busy machine it may catch up late, which moves the
    // edges a little but never adds sound after Stop or gaps inside the tone.
    const double loudSeconds = double(last + 1 - first) / 100.0;
    EXPECT_NEAR(loudSeconds, kToneSeconds, 0.2);
    for (std::size_t w = first + 2; w + 2 <= last; ++w) EXPECT_GT(rms[w], kLoud) << "dropout at window " << w;
    const double tailSeconds = double(rms.size() - 1 - last) / 100.0;
    EXPECT_GT(tailSeconds, kTail - 0.15) << "sound went on after Stop";
    EXPECT_GT(first, 0u) << "sound before Play";

    // The tone arrives at its own pitch, resampled to the mixer's rate.
    const double hz =
        test::EstimateHz(rec.samples, rec.channels, 0, rec.rate, (first + 2) * window, (last - 1) * window);
    EXPECT_NEAR(hz, kToneHz, kToneHz * 0.01);
    std::filesystem::remove(wav);
}

}  // namespace
}  // namespace slipway
