#include "engine/audio/AudioChannel.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioTestSupport.hpp"
#include "engine/core/Log.hpp"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace slipway {
namespace {

// The system backend in these tests is OpenAL's null mixer: tests never reach a real sound card,
// and a failed system open cannot leave OpenAL on some other driver for the rest of the process.
const bool kNullDrivers = (::setenv("ALSOFT_DRIVERS", "null", 1), true);

TEST(AudioDevice, WithoutASoundDeviceOneLineIsLoggedAndChannelsKeepTheirState) {
    // The variable is set during static initialization, so the environment is in place before
    // OpenAL picks its drivers at the first Open.
    ASSERT_TRUE(kNullDrivers);
    AudioDevice device;
    LogCapture log;
    // A missing sound card counts as a normal way to run: Open returns false, but the line is
    // logged as Info and the device stays usable.
    EXPECT_FALSE(device.Open({AudioBackend::System, "", "No Such Sound Card"}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_TRUE(log.Contains("No Such Sound Card"));
    EXPECT_TRUE(log.Contains("without sound"));
    EXPECT_FALSE(device.HasOutput());

    AudioChannel c(device);
    c.SetClip(AudioClip::FromPcm("tone", test::Sine(440, 0.5)));
    c.Play();
    EXPECT_EQ(c.NativeSource(), 0u);
    // With no mixer, time passes only through Update. The tone lasts 0.5 s, so it still plays at
    // 0.4 s and is over at 0.6 s.
    device.Update(0.4f);
    EXPECT_TRUE(c.IsPlaying());
    device.Update(0.2f);
    EXPECT_FALSE(c.IsPlaying());
}

TEST(AudioDevice, ChannelsMadeBeforeTheOutputOpensJoinIn) {
    AudioDevice device;
    auto clip = AudioClip::FromPcm("tone", test::Sine(440, 1.0));
    AudioChannel c(device);
    c.SetClip(clip);
    c.SetVolume(0.5f);
    c.Play();
    // Moves the playing position to 0.25 s while there is no output. Opening must then start the
    // new source from there, with the volume set earlier, rather than from the beginning.
    device.Update(0.25f);

    ASSERT_TRUE(device.Open({AudioBackend::Null}));
    ASSERT_NE(c.NativeSource(), 0u);
    ALint state = 0;
    ALfloat offset = 0.0f, gain = 0.0f;
    alGetSourcei(c.NativeSource(), AL_SOURCE_STATE, &state);
    alGetSourcef(c.NativeSource(), AL_SEC_OFFSET, &offset);
    alGetSourcef(c.NativeSource(), AL_GAIN, &gain);
    EXPECT_EQ(state, AL_PLAYING);
    // The margin leaves room for the mixer to move on between Open and this query.
    EXPECT_NEAR(offset, 0.25f, 0.05f);
    EXPECT_FLOAT_EQ(gain, 0.5f);

    // Closing takes away the native source but not the playing state, which the second Open relies
    // on to start the sound again.
    device.Close();
    EXPECT_EQ(c.NativeSource(), 0u);
    EXPECT_TRUE(c.IsPlaying());
    // Reopening uploads the clip again; the old buffer died with the old context.
    ASSERT_TRUE(device.Open({AudioBackend::Null}));
    alGetSourcei(c.NativeSource(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    // OpenAL holds an error until it is read, so this also catches one raised by an earlier call,
    // such as a use of the old buffer.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

// Fast headless runs open no output at all; the game must hear the same answers about what plays.
TEST(AudioDevice, WithoutAnyOutputChannelsKeepTheSameClockAsWithOpenAl) {
    auto tone = AudioClip::FromPcm("tone", test::Sine(440, 0.5));
    struct Run {
        AudioDevice device;
        std::unique_ptr<AudioChannel> looping, once;
    };
    Run none, null;
    {
        LogCapture log;
        ASSERT_TRUE(none.device.Open({AudioBackend::None}));
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_FALSE(none.device.HasOutput());
    EXPECT_EQ(none.device.Backend(), AudioBackend::None);
    ASSERT_TRUE(null.device.Open({AudioBackend::Null}));
    for (Run* r : {&none, &null}) {
        r->looping = std::make_unique<AudioChannel>(r->device);
        r->looping->SetClip(tone);
        r->looping->SetLoop(true);
        r->looping->SetPitch(1.5f);
        r->once = std::make_unique<AudioChannel>(r->device);
        r->once->SetClip(tone);
    }
    EXPECT_EQ(none.looping->NativeSource(), 0u);
    ASSERT_NE(null.looping->NativeSource(), 0u);

    // Each step acts on both devices alike, then the clock moves on.
    const struct Step {
        const char* what;
        void (*act)(Run&);
        float seconds;
    } steps[] = {
        {"play both", [](Run& r) { r.looping->Play(), r.once->Play(); }, 0.2f},
        {"a one-shot over the looping one", [](Run& r) { r.looping->PlayOneShot(r.looping->Clip()); }, 0.2f},
        {"pause the looping one", [](Run& r) { r.looping->Pause(); }, 0.3f},
        {"unpause it past the clip's end", [](Run& r) { r.looping->UnPause(); }, 0.2f},
        {"seek the other near its end", [](Run& r) { r.once->SetTime(0.45f); }, 0.1f},
        {"stop the looping one", [](Run& r) { r.looping->Stop(); }, 0.1f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        for (Run* r : {&none, &null}) {
            step.act(*r);
            r->device.Update(step.seconds);
        }
        for (auto channel : {&Run::looping, &Run::once}) {
            const AudioChannel &a = *(none.*channel), &b = *(null.*channel);
            EXPECT_EQ(a.IsPlaying(), b.IsPlaying());
            EXPECT_EQ(a.IsPaused(), b.IsPaused());
            EXPECT_FLOAT_EQ(a.Time(), b.Time());
            EXPECT_EQ(a.OneShotsPlaying(), b.OneShotsPlaying());
        }
    }
    // The clock did run: the looping clip wrapped while the plain one ran out.
    EXPECT_FALSE(none.once->IsPlaying());
    none.looping->Play();
    none.device.Update(0.4f);
    EXPECT_TRUE(none.looping->IsPlaying());
    EXPECT_NEAR(none.looping->Time(), 0.1f, 1e-4f);
}

TEST(AudioDevice, ChannelsOutlivingTheirDeviceMoveToTheSilentOne) {
    auto device = std::make_unique<AudioDevice>();
    ASSERT_TRUE(device->Open({AudioBackend::Null}));
    AudioChannel c(*device);
    c.SetClip(AudioClip::FromPcm("tone", test::Sine(440, 0.5)));
    c.Play();
    c.PlayOneShot(c.Clip());
    // Destroys the device before the channel, the reverse of the usual order. The main clip
    // carries on under the fallback device, while the one-shot is dropped.
    device.reset();
    EXPECT_EQ(&c.Device(), &AudioDevice::Current());
    EXPECT_TRUE(c.IsPlaying());
    EXPECT_EQ(c.OneShotsPlaying(), 0);
    AudioDevice::Current().Update(1.0f);
    EXPECT_FALSE(c.IsPlaying());
}

TEST(AudioDevice, CurrentIsTheDeviceTheFrameLoopChose) {
    // With no device set, Current() returns a fallback without output. Its address is kept to show
    // that the same object comes back later.
    AudioDevice& fallback = AudioDevice::Current();
    EXPECT_FALSE(fallback.HasOutput());
    {
        AudioDevice device;
        AudioDevice::SetCurrent(&device);
        // A channel built without a device binds to the one that is current at that moment.
        AudioChannel c;
        EXPECT_EQ(&c.Device(), &device);
    }  // destroying the current device unsets it
    EXPECT_EQ(&AudioDevice::Current(), &fallback);
}

// The conversion negates z and leaves x and y alone, so (1, 2, 3) becomes (1, 2, -3). A change of
// sign loses no precision, so exact comparison works, and a zero that turns into -0 still compares
// equal.
TEST(AudioDevice, PositionsAreConvertedToOpenAlsRightHandedSpace) {
    AudioDevice device;
    ASSERT_TRUE(device.Open({AudioBackend::Null}));
    device.SetListenerPose({1, 2, 3}, {0, 0, 1}, {0, 1, 0});
    device.SetListenerVolume(0.5f);
    // The orientation array holds the forward vector in its first three values and the up vector
    // in the last three.
    ALfloat p[3], o[6], gain = 0.0f;
    alGetListenerfv(AL_POSITION, p);
    alGetListenerfv(AL_ORIENTATION, o);
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ((std::vector<float>{p[0], p[1], p[2]}), (std::vector<float>{1, 2, -3}));
    // Engine forward (+Z) is OpenAL's default forward (-Z).
    EXPECT_EQ((std::vector<float>(o, o + 6)), (std::vector<float>{0, 0, -1, 0, 1, 0}));
    EXPECT_EQ(gain, 0.5f);

    AudioChannel c(device);
    ALint relative = 0;
    // Starts at a value that OpenAL would not return, so the expected 0 must have come from the
    // query.
    ALfloat rolloff = -1.0f;
    alGetSourcei(c.NativeSource(), AL_SOURCE_RELATIVE, &relative);
    alGetSourcef(c.NativeSource(), AL_ROLLOFF_FACTOR, &rolloff);
    EXPECT_EQ(relative, AL_TRUE) << "plain channels play at the listener";
    EXPECT_EQ(rolloff, 0.0f);
    // Switches the source from listener-relative to world coordinates, so the position set next is
    // measured from the world origin.
    c.SetSpatial(true);
    c.SetPosition({4, 5, 6});
    alGetSourcefv(c.NativeSource(), AL_POSITION, p);
    alGetSourcei(c.NativeSource(), AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ((std::vector<float>{p[0], p[1], p[2]}), (std::vector<float>{4, 5, -6}));
    EXPECT_EQ(relative, AL_FALSE);
}

TEST(AudioDevice, ASecondBackendInOneProcessIsReported) {
    AudioDevice device;
    ASSERT_TRUE(device.Open({AudioBackend::Null}));
    // Only one device may be open at a time, so the first must close before the Wave request can
    // get as far as the driver check.
    device.Close();
    LogCapture log;
    // The open succeeds, but on the null driver already loaded, which is why the file is not
    // written.
    EXPECT_TRUE(device.Open({AudioBackend::Wave, "/tmp/never-written.wav"}));
    EXPECT_TRUE(log.Contains("keeps the drivers of the first device this process opened (null)"));

    // This refusal has a different cause: the first device is open again.
    AudioDevice other;
    EXPECT_FALSE(other.Open({AudioBackend::Null}));
    EXPECT_TRUE(log.Contains("another audio device is already open"));
}

}  // namespace
}  // namespace slipway
