// The AudioSource and AudioListener components in a world: fields from scene files, play on awake,
// enable/disable, real-time playback under a paused game, template copies, and the listener pose.
#include "engine/audio/AudioChannel.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioRegistration.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <gtest/gtest.h>
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway {
namespace {

class AudioSourceTest : public testing::Test {
protected:
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        RegisterAudioTypes();
        Content::SetRoot(SLIPWAY_CONTENT_DIR);
        ASSERT_TRUE(device.Open({AudioBackend::Null}));
        AudioDevice::SetCurrent(&device);
    }
    void TearDown() override { AudioDevice::SetCurrent(nullptr); }

    Object& Load(const std::string& components) {
        LoadReport report;
        auto roots = SceneLoader::LoadFromString(
            world, R"({ "objects": [ { "name": "Speaker", "components": [ )" + components + " ] } ] }",
            "inline.json", report);
        EXPECT_TRUE(report.Ok()) << report.Errors().front().ToString();
        return *roots.at(0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0f / 60.0f);
    }

    AudioDevice device;
    World world;
    // Lasts one second, so frame counts translate directly: it ends after 60 frames at normal
    // pitch. It is built before SetUp opens the device, as a clip needs no output to exist.
    std::shared_ptr<AudioClip> second = AudioClip::FromPcm("second", test::Sine(440, 1.0));
};

TEST_F(AudioSourceTest, SceneFieldsReachThePlayingSource) {
    Object& o = Load(R"({ "type": "AudioSource", "clip": "audio/crane_motor.wav", "volume": 0.5, "pitch": 1.5,
                          "loop": true, "mute": true })");
    auto* s = o.GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->clip());
    EXPECT_EQ(s->clip()->Name(), "crane_motor");
    EXPECT_EQ(s->clip().path, "audio/crane_motor.wav");
    EXPECT_FLOAT_EQ(s->volume(), 0.5f);
    EXPECT_FLOAT_EQ(s->pitch(), 1.5f);
    EXPECT_TRUE(s->mute());
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake is the default";
    Frames(210);  // 3.5 s of a 2 s loop at 1.5 times speed
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), std::fmod(3.5f * 1.5f, s->clip()->Length()), 0.02f);

    Object& quiet =
        Load(R"({ "type": "AudioSource", "clip": "audio/hammer_hit.wav", "playOnAwake": false })");
    auto* q = quiet.GetComponent<AudioSource>();
    EXPECT_FALSE(q->isPlaying());
    q->Play();
    EXPECT_TRUE(q->isPlaying());
}

TEST_F(AudioSourceTest, PlaybackFollowsRealTimeWhileTheGameIsPaused) {
    Object& o = world.CreateObject("Speaker");
    auto* s = o.AddComponent<AudioSource>();
    s->SetClip(second);
    // The source woke without a clip, so play on awake had nothing to start and Play must be
    // called.
    s->Play();
    // Stops game time altogether, so any progress below can come only from the unscaled frame
    // time.
    Time::SetTimeScale(0.0f);
    Frames(54);  // 0.9 s
    EXPECT_TRUE(s->isPlaying());
    // Brings the total to 66 frames, or 1.1 s. The two checks sit 0.1 s on either side of the
    // clip's end, clear of rounding.
    Frames(12);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
    Object& o = world.CreateObject("Speaker");
    // Must come before AddComponent; otherwise the source would wake at once, still without its
    // settings.
    o.SetActive(false);
    auto* s = o.AddComponent<AudioSource>();
    // Set before the object ever woke: kept, and applied when it does.
    s->SetClip(second);
    s->SetLoop(true);
    s->SetVolume(0.25f);
    // Has no effect yet, because the object is inactive. The start seen after SetActive(true) fits
    // the play on awake default.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);

    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // a disabled source does not play
    s->PlayOneShot(second);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());

    o.SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Shows what caused the earlier restarts: with this off, waking the object again leaves it
    // silent.
    s->SetPlayOnAwake(false);
    o.SetActive(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopWithTheSource) {
    Object& o = world.CreateObject("Speaker");
    auto* s = o.AddComponent<AudioSource>();
    s->SetClip(second);
    // Looping keeps the main clip going, so the counts below change only through the one-shots.
    s->SetLoop(true);
    s->Play();
    Asset<AudioClip> hammer;
    // Loads the file directly and fills in just the value, so this asset has no content path.
    hammer.value = AudioClip::Load(std::string(SLIPWAY_CONTENT_DIR) + "/audio/hammer_hit.wav");
    s->PlayOneShot(hammer);
    Frames(6);
    s->PlayOneShot(hammer, 0.5f);
    EXPECT_EQ(s->oneShotsPlaying(), 2);
    // The first blow is now 30 frames old (0.5 s) and the second 24 (0.4 s), so the check holds
    // only for a clip whose length lies between the two.
    Frames(24);  // 0.5 s: the first blow is over
    EXPECT_EQ(s->oneShotsPlaying(), 1);
    EXPECT_TRUE(s->isPlaying());
    // One call ends the looping clip and the one-shot that is still sounding.
    s->Stop();
    EXPECT_EQ(s->oneShotsPlaying(), 0);
    EXPECT_FALSE(s->isPlaying());

    LogCapture log;
    // An empty asset is reported under the object's name instead of being played.
    s->PlayOneShot(Asset<AudioClip>{});
    EXPECT_TRUE(log.Contains("'Speaker': PlayOneShot without a clip"));
}

TEST_F(AudioSourceTest, TemplateCopiesPlayOnTheirOwn) {
    Object& original = world.CreateObject("Speaker");
    // An inactive original serves as a template: it holds settings but makes no sound, and stays
    // silent when its copy is switched on.
    original.SetActive(false);
    auto* s = original.AddComponent<AudioSource>();
    s->SetClip(second);
    s->SetLoop(true);
    s->SetPitch(2.0f);
    Object& copy = world.Instantiate(original);
    copy.SetActive(true);
    auto* c = copy.GetComponent<AudioSource>();
    ASSERT_NE(c, s);
    // Original and copy share one decoded clip; the pointer is the same, so the samples are not
    // duplicated.
    EXPECT_EQ(c->clip().value, second);
    EXPECT_FLOAT_EQ(c->pitch(), 2.0f);
    EXPECT_TRUE(c->loop());
    EXPECT_TRUE(c->isPlaying());
    EXPECT_FALSE(s->isPlaying());
    world.Destroy(copy);
    // Lets the device go through an update after the playing copy has been destroyed.
    Frames(1);
    EXPECT_EQ(device.OneShotsPlaying(), 0);
}

TEST_F(AudioSourceTest, TheFirstEnabledListenerPlacesTheEars) {
    Object& camera = world.CreateObject("Camera");
    camera.transform().SetPosition({1, 2, 3});
    // A yaw of 90 degrees turns the engine's forward (0, 0, 1) into (1, 0, 0), the direction
    // checked below.
    camera.transform().SetEulerAngles({0, 90, 0});
    auto* first = camera.AddComponent<AudioListener>();
    Object& other = world.CreateObject("Other");
    other.transform().SetPosition({-5, 0, 0});
    other.AddComponent<AudioListener>();
    // The pose reaches the device during a frame, so one must run before each check.
    Frames(1);
    EXPECT_EQ(AudioListener::Active(), first);
    // Compared by distance with a small tolerance, since the rotation goes through trigonometry
    // and is not exact.
    EXPECT_NEAR(glm::distance(device.ListenerPosition(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(device.ListenerForward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    // The active listener drops out, and the next enabled one takes over on the following frame.
    camera.SetActive(false);
    Frames(1);
    EXPECT_NEAR(glm::distance(device.ListenerPosition(), glm::vec3(-5, 0, 0)), 0.0f, 1e-5f);
    // A static call: the volume belongs to the current device and not to either listener.
    AudioListener::SetVolume(0.5f);
    EXPECT_EQ(device.ListenerVolume(), 0.5f);
}

}  // namespace
}  // namespace slipway
