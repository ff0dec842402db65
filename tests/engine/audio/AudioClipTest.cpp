#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioTestSupport.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace slipway {
namespace {

using test::WavBuilder;
using Bytes = std::vector<std::uint8_t>;

// A WAV image and the clip it must become. The samples are interleaved and already in the clip's
// 16-bit form, whatever width the file uses.
struct GoodWav {
    const char* what;
    Bytes bytes;
    int channels;
    int frequency;
    std::vector<std::int16_t> samples;
};

TEST(AudioClipWav, DecodesEveryPcmLayout) {
    const std::vector<GoodWav> cases = {
        {"16-bit mono",
         WavBuilder().Fmt(1, 1, 22050, 16).Data16({0, 1000, -1000, 32767, -32768}).Bytes(),
         1,
         22050,
         {0, 1000, -1000, 32767, -32768}},
        {"16-bit stereo keeps left/right order",
         WavBuilder().Fmt(1, 2, 44100, 16).Data16({1, -2, 3, -4}).Bytes(),
         2,
         44100,
         {1, -2, 3, -4}},
        {"8-bit is unsigned around 128",
         WavBuilder().Fmt(1, 1, 8000, 8).Data8({0, 128, 255}).Bytes(),
         1,
         8000,
         {-32768, 0, 32512}},
        {"8-bit stereo",
         WavBuilder().Fmt(1, 2, 11025, 8).Data8({128, 0, 255, 128}).Bytes(),
         2,
         11025,
         {0, -32768, 32512, 0}},
        {"extensible PCM",
         WavBuilder().FmtExtensible(1, 2, 48000, 16).Data16({7, 8}).Bytes(),
         2,
         48000,
         {7, 8}},
        {"odd-sized extra chunks and data before fmt",
         WavBuilder()
             .Chunk("LIST", {1, 2, 3})
             .Data16({5, 6})
             .Chunk("fact", {1, 0, 0, 0})
             .Fmt(1, 1, 22050, 16)
             .Bytes(),
         1,
         22050,
         {5, 6}},
        {"an incomplete last frame is dropped",
         WavBuilder().Fmt(1, 2, 22050, 16).Chunk("data", {1, 0, 2, 0, 3, 0}).Bytes(),
         2,
         22050,
         {1, 2}},
    };
    for (const GoodWav& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        auto clip = AudioClip::FromMemory(c.bytes, "sounds/good.wav");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(log.Lines().size(), 0u);
        EXPECT_EQ(clip->Name(), "good");
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->Frequency(), c.frequency);
        EXPECT_EQ(clip->Pcm().samples, c.samples);
        EXPECT_FLOAT_EQ(clip->Length(), float(c.samples.size() / c.channels) / float(c.frequency));
    }
}

// A broken image and a fragment of the error it must cause. Only the fragment is matched, so the
// rest of the wording may change without touching the table.
struct BadFile {
    const char* what;
    Bytes bytes;
    const char* message;
};

TEST(AudioClipWav, BadFilesLogOneErrorNamingFileAndProblem) {
    const Bytes tone = {1, 0, 2, 0};
    const std::vector<BadFile> cases = {
        {"empty", {}, "is empty"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "neither a WAV"},
        {"header cut short", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}, "too short"},
        {"big-endian", WavBuilder().Fmt(1, 1, 22050, 16).Chunk("data", tone).Bytes("RIFX"), "big-endian"},
        {"other RIFF type", WavBuilder().Chunk("avih", tone).Bytes("RIFF", "AVI "), "'AVI ', not 'WAVE'"},
        {"no fmt", WavBuilder().Chunk("data", tone).Bytes(), "no 'fmt ' chunk"},
        {"no data", WavBuilder().Fmt(1, 1, 22050, 16).Bytes(), "no 'data' chunk"},
        {"short fmt", WavBuilder().Chunk("fmt ", Bytes(12, 0)).Chunk("data", tone).Bytes(), "at least 16"},
        {"float", WavBuilder().Fmt(3, 1, 22050, 32).Chunk("data", tone).Bytes(), "floating-point"},
        {"extensible float", WavBuilder().FmtExtensible(3, 1, 22050, 32).Chunk("data", tone).Bytes(),
         "floating-point"},
        {"compressed", WavBuilder().Fmt(0x55, 1, 22050, 16).Chunk("data", tone).Bytes(),
         "compressed format 0x0055"},
        {"three channels", WavBuilder().Fmt(1, 3, 22050, 16).Chunk("data", Bytes(6, 0)).Bytes(),
         "3 channels"},
        {"24-bit", WavBuilder().Fmt(1, 1, 22050, 24).Chunk("data", Bytes(6, 0)).Bytes(), "24-bit"},
        {"zero rate", WavBuilder().Fmt(1, 1, 0, 16).Chunk("data", tone).Bytes(), "0 Hz"},
        {"wrong block size", WavBuilder().Fmt(1, 2, 22050, 16, 2).Chunk("data", tone).Bytes(),
         "block size of 2"},
        {"empty data", WavBuilder().Fmt(1, 1, 22050, 16).Chunk("data", {}).Bytes(), "holds no samples"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_EQ(AudioClip::FromMemory(c.bytes, "content/audio/broken.wav"), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("content/audio/broken.wav"), std::string::npos)
            << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.message), std::string::npos) << log.Lines()[0].text;
    }
}

TEST(AudioClipWav, ChunkSizesPastTheEndAreReportedWithTheirOffset) {
    // The RIFF header takes 12 bytes and the fmt chunk 8 + 16, so the data chunk starts at byte 36
    // and its samples at byte 44. Five samples make the file 54 bytes long; cutting 4 leaves 50,
    // so 6 of the 10 declared bytes remain.
    Bytes oversizedData = WavBuilder().Fmt(1, 1, 22050, 16).Data16({1, 2, 3, 4, 5}).Bytes();
    oversizedData.resize(oversizedData.size() - 4);  // the data chunk still declares 10 bytes
    // An empty LIST chunk ends the file; its size field (the last four bytes) now claims 1000.
    Bytes oversizedList = WavBuilder().Fmt(1, 1, 22050, 16).Data16({1, 2}).Chunk("LIST", {}).Bytes();
    // The size field is little-endian: E8 03 00 00 reads as 0x03E8 = 1000. The two upper bytes are
    // already zero because the chunk was built empty. With two samples the data chunk ends at byte
    // 48, which is where this LIST header begins.
    oversizedList[oversizedList.size() - 4] = 0xE8;
    oversizedList[oversizedList.size() - 3] = 0x03;

    // One capture can serve both loads because each expected message names a different chunk and
    // offset.
    LogCapture log;
    EXPECT_EQ(AudioClip::FromMemory(oversizedData, "a.wav"), nullptr);
    EXPECT_TRUE(log.Contains("truncated: its 'data' chunk at byte 36 declares 10 bytes but only 6 follow"));
    EXPECT_EQ(AudioClip::FromMemory(oversizedList, "b.wav"), nullptr);
    EXPECT_TRUE(log.Contains("chunk 'LIST' at byte 48 that declares 1000 bytes but only 0 follow"));
}

TEST(AudioClipWav, EveryTruncationFailsCleanly) {
    // The data chunk comes last, so the file is only whole at its full length.
    const Bytes whole =
        WavBuilder().Chunk("LIST", {'a', 'b', 'c'}).Fmt(1, 2, 22050, 16).Data16({1, 2, 3, 4, 5, 6}).Bytes();
    ASSERT_NE(AudioClip::FromMemory(whole, "whole.wav"), nullptr);
    for (std::size_t n = 0; n < whole.size(); ++n) {
        LogCapture log;
        EXPECT_EQ(AudioClip::FromMemory(std::span(whole.data(), n), "cut.wav"), nullptr) << n << " bytes";
        EXPECT_EQ(log.Count("cut.wav"), 1u) << n << " bytes";
    }
}

class AudioClipFileTest : public testing::Test {
protected:
    // One folder per test process: ctest runs the tests of this fixture side by side.
    std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("slipway_audio_clip_test_" + std::to_string(getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const Bytes& bytes) {
        const auto path = dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
};

TEST_F(AudioClipFileTest, LoadsByContentAndNamesTheClipAfterTheFile) {
    const std::string path =
        Write("hammer_hit.sound", WavBuilder().Fmt(1, 1, 22050, 16).Data16({1, 2, 3}).Bytes());
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "hammer_hit");
    EXPECT_EQ(clip->Frames(), 3u);
}

TEST_F(AudioClipFileTest, UnreadableFilesLogTheirPath) {
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {(dir / "missing.wav").string(), "cannot be opened"},
        {dir.string(), "is a directory, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},
        {Write("empty.ogg", {}), "is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(c.path), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].text.find(c.path), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.message), std::string::npos) << log.Lines()[0].text;
    }
}

// Buffers made in code meet the same limits as decoded files, with the same message fragments as
// in the table of bad WAV files. The clip name, in quotes, takes the place of a path in the
// message.
TEST(AudioClipPcm, RejectsBuffersThatCannotPlay) {
    const struct {
        PcmBuffer pcm;
        const char* message;
    } cases[] = {
        {PcmBuffer{1, 22050, {}}, "holds no samples"},
        {PcmBuffer{3, 22050, {1, 2, 3}}, "3 channels"},
        {PcmBuffer{1, 0, {1, 2, 3}}, "0 Hz"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(AudioClip::FromPcm("synth", c.pcm), nullptr);
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_TRUE(log.Contains("'synth'"));
    }
}

// The Ogg files are 0.5 s tones written by tools/soundgen and encoded with oggenc (see data/README.md).
std::string DataFile(const char* name) {
    return std::string(SLIPWAY_TEST_DATA_DIR) + "/" + name;
}

TEST(AudioClipOgg, DecodesMonoAndStereoTones) {
    auto mono = AudioClip::Load(DataFile("tone_440_mono.ogg"));
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->Name(), "tone_440_mono");
    EXPECT_EQ(mono->Channels(), 1);
    EXPECT_EQ(mono->Frequency(), 22050);
    // At 22050 Hz the tolerance of 0.001 s is about 22 frames.
    EXPECT_NEAR(mono->Length(), 0.5f, 0.001f);
    EXPECT_NEAR(test::EstimateHz(mono->Pcm().samples, 1, 0, 22050), 440.0, 4.0);

    // Different pitches left and right show that the channels are not swapped or mixed.
    auto stereo = AudioClip::Load(DataFile("tone_440_660_stereo.ogg"));
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->Channels(), 2);
    EXPECT_NEAR(stereo->Length(), 0.5f, 0.001f);
    // The third argument picks the channel within the interleaved samples: 0 is left, 1 is right.
    // Both tolerances are about 0.9 percent of the pitch.
    EXPECT_NEAR(test::EstimateHz(stereo->Pcm().samples, 2, 0, 22050), 440.0, 4.0);
    EXPECT_NEAR(test::EstimateHz(stereo->Pcm().samples, 2, 1, 22050), 660.0, 6.0);
}

// Returns an empty vector if the file cannot be opened, so callers must check the size before they
// rely on the content.
Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(AudioClipOgg, DamagedStreamsNeverCrashAndFailWithTheFileName) {
    const Bytes whole = ReadBytes(DataFile("tone_440_mono.ogg"));
    ASSERT_GT(whole.size(), 200u);
    int rejected = 0;
    auto tryDecode = [&](const Bytes& bytes) {
        LogCapture log;
        auto clip = AudioClip::FromMemory(bytes, "damaged.ogg");
        if (!clip) {
            ++rejected;
            EXPECT_EQ(log.Count("damaged.ogg"), 1u);
        } else {
            EXPECT_EQ(log.Lines().size(), 0u);
            EXPECT_LE(clip->Length(), 0.51f);
        }
    };
    for (std::size_t n = 4; n < whole.size(); n += 53)
        tryDecode(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(n)));
    for (std::size_t at = 4; at < whole.size(); at += 97) {
        Bytes flipped = whole;
        flipped[at] ^= 0xA5;
        tryDecode(flipped);
    }
    // Cut inside the headers, the stream cannot even be opened.
    EXPECT_GT(rejected, 0);

    LogCapture log;
    EXPECT_EQ(AudioClip::FromMemory(Bytes{'O', 'g', 'g', 'S', 0, 0, 0, 0, 1, 2, 3}, "junk.ogg"), nullptr);
    EXPECT_TRUE(log.Contains("junk.ogg"));
    EXPECT_TRUE(log.Contains("Vorbis error"));
}

}  // namespace
}  // namespace slipway
