#include "engine/audio/AudioChannel.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioTestSupport.hpp"
#include "engine/core/Log.hpp"

#include <AL/al.h>
#include <gtest/gtest.h>

namespace slipway {
namespace {

// Every play-state rule must hold with OpenAL's null mixer and with no sound output at all.
enum class Output { None, NullBackend };

class AudioChannelTest : public testing::TestWithParam<Output> {
protected:
    void SetUp() override {
        if (GetParam() == Output::NullBackend) {
            ASSERT_TRUE(device.Open({AudioBackend::Null}));
        }
    }
    // Any call OpenAL rejected along the way shows here.
    void TearDown() override {
        if (WithOutput()) {
            EXPECT_EQ(alGetError(), AL_NO_ERROR);
        }
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    bool WithOutput() const { return GetParam() == Output::NullBackend; }
    // Frame-sized steps, as the frame loop drives the clock.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += 1.0f / 60.0f)
            device.Update(std::min(1.0f / 60.0f, seconds - t));
    }
    ALint AlState(const AudioChannel& c) const {
        ALint state = 0;
        alGetSourcei(c.NativeSource(), AL_SOURCE_STATE, &state);
        return state;
    }

    // Members are destroyed in reverse order: the clips go first, then the device, and the log
    // last, so it is there for whatever the device reports while closing.
    LogCapture log;
    AudioDevice device;
    std::shared_ptr<AudioClip> second = AudioClip::FromPcm("second", test::Sine(440, 1.0));
    std::shared_ptr<AudioClip> blip = AudioClip::FromPcm("blip", test::Sine(880, 0.25));
};

TEST_P(AudioChannelTest, PlayLastsTheClipLengthThenStops) {
    AudioChannel c(device);
    c.SetClip(second);
    c.Play();
    EXPECT_TRUE(c.IsPlaying());
    if (WithOutput()) {
        EXPECT_EQ(AlState(c), AL_PLAYING);
    }
    Run(0.9f);
    EXPECT_TRUE(c.IsPlaying());
    EXPECT_NEAR(c.Time(), 0.9f, 1e-3f);
    Run(0.2f);
    EXPECT_FALSE(c.IsPlaying());
    EXPECT_EQ(c.Time(), 0.0f);
    if (WithOutput()) {
        EXPECT_EQ(AlState(c), AL_STOPPED);
    }
}

TEST_P(AudioChannelTest, LoopKeepsPlayingAndWraps) {
    AudioChannel c(device);
    c.SetClip(second);
    c.SetLoop(true);
    c.Play();
    // Two whole passes and half of a third, so the time reads 0.5.
    Run(2.5f);
    EXPECT_TRUE(c.IsPlaying());
    EXPECT_NEAR(c.Time(), 0.5f, 1e-3f);
    // Turning the loop off lets the current pass finish.
    c.SetLoop(false);
    // 0.5 + 0.45 = 0.95 s is still inside the pass; the next 0.1 s crosses its end.
    Run(0.45f);
    EXPECT_TRUE(c.IsPlaying());
    Run(0.1f);
    EXPECT_FALSE(c.IsPlaying());
}

TEST_P(AudioChannelTest, StopPauseAndReplay) {
    AudioChannel c(device);
    c.SetClip(second);
    c.Play();
    Run(0.3f);
    c.Pause();
    EXPECT_FALSE(c.IsPlaying());
    EXPECT_TRUE(c.IsPaused());
    if (WithOutput()) {
        EXPECT_EQ(AlState(c), AL_PAUSED);
    }
    Run(5.0f);
    EXPECT_NEAR(c.Time(), 0.3f, 1e-3f);
    c.UnPause();
    EXPECT_TRUE(c.IsPlaying());
    Run(0.5f);
    c.Play();  // restarts from the beginning
    EXPECT_EQ(c.Time(), 0.0f);
    Run(0.5f);
    c.Stop();
    EXPECT_FALSE(c.IsPlaying());
    EXPECT_FALSE(c.IsPaused());
    EXPECT_EQ(c.Time(), 0.0f);
    if (WithOutput()) {
        EXPECT_EQ(AlState(c), AL_STOPPED);
    }
    c.UnPause();  // a stopped channel does not resume
    EXPECT_FALSE(c.IsPlaying());
}

TEST_P(AudioChannelTest, PitchScalesHowLongTheClipPlays) {
    AudioChannel fast(device), held(device);
    fast.SetClip(second);
    fast.SetPitch(2.0f);
    held.SetClip(second);
    held.SetPitch(-1.0f);  // clamped to 0: the sound holds
    EXPECT_EQ(held.Pitch(), 0.0f);
    fast.Play();
    held.Play();
    // At double pitch the one-second clip lasts 0.5 s: it still plays at 0.45 s and is over at
    // 0.55 s.
    Run(0.45f);
    EXPECT_TRUE(fast.IsPlaying());
    Run(0.1f);
    EXPECT_FALSE(fast.IsPlaying());
    Run(3.0f);
    EXPECT_TRUE(held.IsPlaying());
    EXPECT_EQ(held.Time(), 0.0f);
}

TEST_P(AudioChannelTest, ClipChangesStopPlaybackButTheSameClipDoesNot) {
    AudioChannel c(device);
    c.Play();  // nothing to play
    EXPECT_FALSE(c.IsPlaying());
    c.SetClip(second);
    c.SetLoop(true);
    c.Play();
    Run(0.2f);
    c.SetClip(second);  // callers set the clip every frame
    EXPECT_TRUE(c.IsPlaying());
    EXPECT_NEAR(c.Time(), 0.2f, 1e-3f);
    c.SetClip(blip);
    EXPECT_FALSE(c.IsPlaying());
    c.Play();
    EXPECT_TRUE(c.IsPlaying());
    if (WithOutput()) {
        EXPECT_EQ(AlState(c), AL_PLAYING);
    }
    c.SetClip(nullptr);
    EXPECT_FALSE(c.IsPlaying());

    // The channel held the only reference: replacing the clip frees it, buffer and all.
    c.SetClip(AudioClip::FromPcm("temporary", test::Sine(220, 0.5)));
    c.Play();
    c.SetClip(blip);
    c.Play();
    EXPECT_TRUE(c.IsPlaying());
}

TEST_P(AudioChannelTest, MuteAndVolumeLeavePlayStateAlone) {
    AudioChannel c(device);
    c.SetClip(second);
    c.SetLoop(true);
    c.SetVolume(0.8f);
    c.Play();
    c.SetMute(true);
    Run(1.5f);
    EXPECT_TRUE(c.IsPlaying());
    EXPECT_EQ(c.Volume(), 0.8f);
    if (WithOutput()) {
        // Starts at a value no gain can have, so a query that wrote nothing would fail the check
        // for 0.
        ALfloat gain = -1.0f;
        alGetSourcef(c.NativeSource(), AL_GAIN, &gain);
        EXPECT_EQ(gain, 0.0f);
        c.SetMute(false);
        alGetSourcef(c.NativeSource(), AL_GAIN, &gain);
        EXPECT_FLOAT_EQ(gain, 0.8f);
    }
    for (auto [in, out] : {std::pair{-0.5f, 0.0f}, {1.5f, 1.0f}, {0.25f, 0.25f}}) {
        c.SetVolume(in);
        EXPECT_EQ(c.Volume(), out) << in;
    }
}

TEST_P(AudioChannelTest, OneShotsOverlapTheClipAndEachOther) {
    AudioChannel c(device);
    c.SetClip(second);
    c.SetLoop(true);
    c.Play();
    c.PlayOneShot(blip);
    // The first blip runs from 0 to 0.25 s and the second from 0.1 to 0.35 s. That leaves one at
    // 0.3 s and none at 0.4 s.
    Run(0.1f);
    c.PlayOneShot(blip, 0.5f);
    EXPECT_EQ(c.OneShotsPlaying(), 2);
    EXPECT_TRUE(c.IsPlaying());
    Run(0.2f);  // the first blip is over, the second is not
    EXPECT_EQ(c.OneShotsPlaying(), 1);
    Run(0.1f);
    EXPECT_EQ(c.OneShotsPlaying(), 0);
    EXPECT_TRUE(c.IsPlaying());
    EXPECT_NEAR(c.Time(), 0.4f, 1e-3f);

    // A channel with no clip of its own still plays one-shots, and its clip state stays stopped.
    AudioChannel jingles(device);
    jingles.PlayOneShot(second);
    EXPECT_FALSE(jingles.IsPlaying());
    EXPECT_EQ(jingles.OneShotsPlaying(), 1);
    EXPECT_EQ(c.OneShotsPlaying(), 0);
}

TEST_P(AudioChannelTest, OneShotsFollowTheirChannel) {
    auto channel = std::make_unique<AudioChannel>(device);
    channel->SetPitch(2.0f);
    channel->PlayOneShot(blip);
    // At double pitch the blip lasts 0.125 s, so it is still heard at 0.1 s and gone at 0.15 s.
    Run(0.1f);
    EXPECT_EQ(channel->OneShotsPlaying(), 1);
    Run(0.05f);  // 0.3 s of the blip at double speed
    EXPECT_EQ(channel->OneShotsPlaying(), 0);

    channel->PlayOneShot(blip);
    channel->Pause();
    // Far longer than the blip, so it is still there only because pausing the channel holds its
    // one-shots too.
    Run(1.0f);
    EXPECT_EQ(channel->OneShotsPlaying(), 1);
    channel->UnPause();
    channel->Stop();
    EXPECT_EQ(channel->OneShotsPlaying(), 0);

    channel->PlayOneShot(blip);
    channel->PlayOneShot(second);
    channel.reset();  // a destroyed channel's one-shots end with it
    EXPECT_EQ(device.OneShotsPlaying(), 0);
    // The device goes on stepping after the channel is gone, so a voice still pointing at it would
    // be used here.
    Run(1.0f);
}

TEST_P(AudioChannelTest, AFullVoicePoolReplacesTheOldestOneShot) {
    AudioChannel a(device), b(device);
    a.PlayOneShot(second);
    // Makes a's one-shot 0.1 s older than the ones b starts next.
    Run(0.1f);
    // Starts at 1 because a already holds one voice; b fills the rest of the pool.
    for (int i = 1; i < AudioDevice::kOneShotVoices; ++i) b.PlayOneShot(second);
    EXPECT_EQ(device.OneShotsPlaying(), AudioDevice::kOneShotVoices);
    b.PlayOneShot(blip);  // takes the voice of a's, the oldest
    EXPECT_EQ(device.OneShotsPlaying(), AudioDevice::kOneShotVoices);
    EXPECT_EQ(a.OneShotsPlaying(), 0);
    EXPECT_EQ(b.OneShotsPlaying(), AudioDevice::kOneShotVoices);
    // Outlasts the 0.25 s blip but not the one-second clips, so exactly one voice comes free.
    Run(0.3f);
    EXPECT_EQ(b.OneShotsPlaying(), AudioDevice::kOneShotVoices - 1);
}

TEST_P(AudioChannelTest, TimeCanBeSet) {
    AudioChannel c(device);
    c.SetClip(second);
    c.Play();
    // Leaves 0.25 s of the clip: it plays on after 0.2 s and is over after 0.3 s.
    c.SetTime(0.75f);
    Run(0.2f);
    EXPECT_TRUE(c.IsPlaying());
    Run(0.1f);
    EXPECT_FALSE(c.IsPlaying());
    if (WithOutput()) {
        c.Play();
        c.SetTime(0.5f);
        ALfloat offset = 0.0f;
        // Asks OpenAL for its own position, since Time() also moves with no output and would not
        // show that the source had jumped.
        alGetSourcef(c.NativeSource(), AL_SEC_OFFSET, &offset);
        EXPECT_NEAR(offset, 0.5f, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioChannelTest, testing::Values(Output::None, Output::NullBackend),
                         [](const auto& testInfo) {
                             return testInfo.param == Output::None ? "NoDevice" : "NullBackend";
                         });

}  // namespace
}  // namespace slipway
