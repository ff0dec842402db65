// What the player actually hears, recorded through OpenAL Soft's wave backend: in a small gameplay-like
// scene the crane motor sounds while a crane control is held and stops when it is let go, and once the
// level ends the jingle plays while the machines, still running, are silent. OpenAL picks its backend
// once per process, so this test starts its own binary again to record (the environment variable below
// tells that child which file to write), then measures the loudness of the recording window by window.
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

#include "AudioTestSupport.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/ui/DialogManager.hpp"
#include "tests/support/ScopedEngineContext.hpp"

extern char** environ;

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

constexpr const char* kRecordTo = "SLIPWAY_GAME_AUDIO_RECORD_TO";
constexpr double kJingleSeconds = 2.54;  // audio/level_complete_1.wav

// Stands in for a crane's controls: every frame, the motor runs exactly while its axis is deflected.
struct CraneControls : Behaviour {
    std::string axis = "CraneBoom";
    void Update() override {
        SoundManager* manager = SoundManager::instance.Get();
        if (manager && manager->gamePlaySoundManager)
            manager->gamePlaySoundManager->PlayCraneOperateSound(Input::GetAxis(axis) != 0.0f);
    }
    static void Reflect(ComponentBuilder<CraneControls>& b) { SLIPWAY_FIELD(b, axis); }
};

const char* const kFixture = R"({ "objects": [
  { "prefab": "prefabs/audio/SoundManager.json",
    "overrides": { "": { "components": { "GamePlaySoundManager": {
        "LevelCompleteClips": [ "audio/level_complete_1.wav" ] } } } } },
  { "name": "Crane", "components": [ { "type": "AudioTestCraneControls" } ] },
  { "name": "Canvas", "components": [ { "type": "DialogManager", "Screens": [
        { "_ScreenName": "Gameplay", "ScreenObject": { "ref": "gameplay" } },
        { "_ScreenName": "LevelComplete", "ScreenObject": { "ref": "complete" } } ] } ],
    "children": [ { "id": "gameplay", "name": "Gameplay" },
                  { "id": "complete", "name": "LevelComplete", "active": false } ] } ] })";

// When each step of the recording happened, in seconds after the sound output opened.
struct Timeline {
    double craneOn = 0, craneOff = 0, bothOn = 0, levelEnd = 0, stop = 0;
};

// The child: plays the scene in real time, because the wave backend mixes in real time.
void RecordGameplay(const std::string& wav) {
    slipway::test::ScopedEngineContext context;
    AudioDevice device;
    ASSERT_TRUE(device.Open({AudioBackend::Wave, wav}));
    AudioDevice::SetCurrent(&device);
    const auto opened = std::chrono::steady_clock::now();
    auto since = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
    };

    RegisterAudioTestTypes();
    ComponentRegistry::Register<CraneControls>("AudioTestCraneControls");
    Content::SetRoot(SLIPWAY_CONTENT_DIR);
    Timeline t;
    {
        World world;
        LoadReport report;
        SceneLoader::LoadFromString(world, kFixture, "recorded_gameplay.json", report);
        ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
        GamePlaySoundManager* sounds = nullptr;
        auto last = std::chrono::steady_clock::now();
        for (int step = 0; step < 5;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            const auto now = std::chrono::steady_clock::now();
            world.RunFrame(std::chrono::duration<float>(now - last).count());
            device.AdvanceTo(Time::unscaledTime());
            last = now;
            const double s = since();
            if (!sounds && SoundManager::instance)
                sounds = SoundManager::instance->gamePlaySoundManager.Get();
            if (step == 0 && s >= 0.6) {
                Input::SetVirtualAxis("CraneBoom", 1.0f);
                t.craneOn = s, ++step;
            } else if (step == 1 && s >= 1.8) {
                Input::ClearVirtualAxis("CraneBoom");
                t.craneOff = s, ++step;
            } else if (step == 2 && s >= 2.8) {
                Input::SetVirtualAxis("CraneBoom", 1.0f);
                ASSERT_NE(sounds, nullptr);
                sounds->PlayWeldingSound(true);
                t.bothOn = s, ++step;
            } else if (step == 3 && s >= 3.6) {
                ASSERT_TRUE(DialogManager::instance);
                DialogManager::instance->ActivateScreen(ScreenName::LevelComplete, 0.0f);
                t.levelEnd = s, ++step;
            } else if (step == 4 && s >= 7.4) {
                t.stop = s, ++step;
            }
        }
        // The machines never stopped: what silenced them is the jingle's mute.
        ASSERT_NE(sounds, nullptr);
        EXPECT_TRUE(sounds->CraneOperatingAudioSource->isPlaying());
        EXPECT_TRUE(sounds->CraneOperatingAudioSource->mute());
        EXPECT_TRUE(sounds->WeldingAudioSource->isPlaying());
        EXPECT_TRUE(sounds->WeldingAudioSource->mute());
    }
    AudioDevice::SetCurrent(nullptr);
    device.Close();
    std::ofstream(wav + ".times") << t.craneOn << ' ' << t.craneOff << ' ' << t.bothOn << ' ' << t.levelEnd
                                  << ' ' << t.stop << '\n';
}

// OpenAL Soft records 32-bit float frames in a WAVE_FORMAT_EXTENSIBLE file; this keeps one channel
// mix (the mean of the channels) per frame.
bool ReadMix(const std::string& path, std::vector<float>& mix, int& rate, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
    auto u16 = [&](size_t at) { return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8)); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) | (uint32_t(u16(at + 2)) << 16); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0) return error = "not a RIFF file", false;
    int channels = 0, bits = 0, tag = 0;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const uint32_t size = std::min<uint32_t>(u32(pos + 4), uint32_t(b.size() - pos - 8));
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) {
            tag = u16(pos + 8);
            channels = u16(pos + 10);
            rate = int(u32(pos + 12));
            bits = u16(pos + 22);
            if (tag == 0xFFFE) tag = u16(pos + 32);
        } else if (std::memcmp(&b[pos], "data", 4) == 0) {
            if (tag != 3 || bits != 32 || channels <= 0) return error = "expected float samples", false;
            const size_t frames = size / 4 / size_t(channels);
            mix.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    float v;
                    std::memcpy(&v, &b[pos + 8 + (i * size_t(channels) + size_t(c)) * 4], 4);
                    sum += v;
                }
                mix[i] = sum / float(channels);
            }
        }
        pos += 8 + size + (size & 1u);
    }
    if (mix.empty()) return error = "no samples", false;
    return true;
}

// Runs this same test in a child process with kRecordTo set; true when it recorded successfully.
::testing::AssertionResult RecordInChild(const std::string& wav) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, kRecordTo, std::strlen(kRecordTo)) != 0) env.emplace_back(*e);
    env.push_back(std::string(kRecordTo) + "=" + wav);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    std::string filter =
        "--gtest_filter=" +
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "." +
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    char* argv[] = {self, filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, envp.data()) != 0)
        return ::testing::AssertionFailure() << "could not start the recording process";
    int status = 0;
    // A hung mixer must not hang the suite.
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; ++waited) {
        if (waited == 6000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return ::testing::AssertionFailure() << "the recording process did not finish";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "the recording process failed (status " << status << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(AudioRecordedGameplay, TheCraneIsHeardWhileHeldAndTheJingleAloneAfterTheLevelEnds) {
    if (const char* wav = std::getenv(kRecordTo)) {
        RecordGameplay(wav);
        return;
    }
    // Named per process: other checkouts may run this suite at the same time on the same machine.
    const std::string wav = (std::filesystem::path(testing::TempDir()) /
                             ("slipway_recorded_gameplay_" + std::to_string(getpid()) + ".wav"))
                                .string();
    std::filesystem::remove(wav);
    ASSERT_TRUE(RecordInChild(wav));
    Timeline t;
    std::ifstream(wav + ".times") >> t.craneOn >> t.craneOff >> t.bothOn >> t.levelEnd >> t.stop;
    ASSERT_GT(t.stop, t.levelEnd + kJingleSeconds) << "no timeline from the recording process";

    std::vector<float> mix;
    int rate = 0;
    std::string error;
    ASSERT_TRUE(ReadMix(wav, mix, rate, error)) << wav << ": " << error;
    // Loudness in 50 ms windows.
    const size_t window = size_t(rate) / 20;
    std::vector<double> rms;
    for (size_t w = 0; (w + 1) * window <= mix.size(); ++w) {
        double sum = 0;
        for (size_t i = w * window; i < (w + 1) * window; ++i) sum += double(mix[i]) * mix[i];
        rms.push_back(std::sqrt(sum / double(window)));
    }
    ASSERT_GT(double(rms.size()) * 0.05, t.stop - 0.5) << "the recording is too short";

    // The wave backend mixes in real time and may catch up late on a busy machine, which moves the
    // edges a little; each stretch is judged away from its edges.
    constexpr double kMargin = 0.25, kLoud = 0.01, kSilent = 1e-4;
    auto judge = [&](const char* what, double from, double to, bool loud) {
        SCOPED_TRACE(what);
        ASSERT_LT(from, to);
        for (size_t w = size_t(from / 0.05); w < size_t(to / 0.05) && w < rms.size(); ++w) {
            if (loud)
                EXPECT_GT(rms[w], kLoud) << "at " << double(w) * 0.05 << " s";
            else
                EXPECT_LT(rms[w], kSilent) << "at " << double(w) * 0.05 << " s";
        }
    };
    judge("before any control is touched", 0.05, t.craneOn - kMargin, false);
    judge("crane control held", t.craneOn + kMargin, t.craneOff - kMargin, true);
    judge("crane control let go", t.craneOff + kMargin, t.bothOn - kMargin, false);
    judge("crane and welding running", t.bothOn + kMargin, t.levelEnd - kMargin, true);
    judge("the level-complete jingle", t.levelEnd + kMargin, t.levelEnd + kJingleSeconds - kMargin, true);
    judge("after the jingle, machines still running", t.levelEnd + kJingleSeconds + kMargin, t.stop - kMargin,
          false);
    std::filesystem::remove(wav);
    std::filesystem::remove(wav + ".times");
}
