// The gameplay sounds through the real sound-desk prefab: running machine sounds started once and
// stopped on the first false, the level-end jingles muting music and soloing their source, the hammer
// routine replaced by each request, the shared tools source, the tank engine's pitch, and the calls
// the screen manager and the scene controller make by name.
#include <functional>

#include "AudioTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/GamePlaySoundWhileActive.hpp"
#include "game/flow/LateBound.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct AudioGamePlaySoundsTest : AudioTest {
    void SetUp() override {
        AudioTest::SetUp();
        Load(R"({ "objects": [ { "prefab": "prefabs/audio/GameplayMusic.json" },
                               { "prefab": "prefabs/audio/SoundManager.json" } ] })");
        Frames(2);  // everything started and registered
        manager = SoundManager::instance.Get();
        ASSERT_NE(manager, nullptr);
        sounds = manager->gamePlaySoundManager.Get();
        ASSERT_NE(sounds, nullptr);
        music = world.FindObject("GameplayMusic")->GetComponent<AudioSource>();
    }
    AudioSource& Src(const Ref<AudioSource>& r) {
        EXPECT_TRUE(r);
        return *r;
    }

    SoundManager* manager = nullptr;
    GamePlaySoundManager* sounds = nullptr;
    AudioSource* music = nullptr;
};

}  // namespace

TEST_F(AudioGamePlaySoundsTest, ThePrefabRegistersEveryGameplaySourceAndTheMusic) {
    EXPECT_EQ(sounds->m_soundManager.Get(), manager);
    EXPECT_EQ(manager->_AudioSources.size(), 9u);
    ASSERT_EQ(manager->_MusicAudioSources.size(), 1u);
    EXPECT_EQ(manager->_MusicAudioSources[0].m_AudioSource.Get(), music);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    EXPECT_EQ(sounds->LevelCompleteClips.size(), 3u);
    for (const Ref<AudioSource>* r :
         {&sounds->CraneOperatingAudioSource, &sounds->WeldingAudioSource, &sounds->SprayPaintingAudioSource,
          &sounds->TankEngineAudioSource, &sounds->ToolsAudioSource, &sounds->TreeCuttingAudioSource}) {
        ASSERT_TRUE(*r);
        EXPECT_TRUE((*r)->loop()) << (*r)->GetObject().name();
        EXPECT_FALSE((*r)->isPlaying()) << (*r)->GetObject().name();
    }
}

TEST_F(AudioGamePlaySoundsTest, MachineSoundsAskedEveryFrameStartOnceAndStopOnTheFirstFalse) {
    GamePlaySoundManager& g = *sounds;
    struct Case {
        const char* name;
        std::function<void(bool)> play;
        AudioSource* source;
    };
    const Case cases[] = {
        {"crane", [&](bool on) { g.PlayCraneOperateSound(on); }, g.CraneOperatingAudioSource.Get()},
        {"welding", [&](bool on) { g.PlayWeldingSound(on); }, g.WeldingAudioSource.Get()},
        {"spray painting", [&](bool on) { g.PlaySprayPaintingSound(on); }, g.SprayPaintingAudioSource.Get()},
        {"indicator", [&](bool on) { g.PlayIndicatorSound(on); }, g.IndicatorAudioSource.Get()},
        {"tree cutting", [&](bool on) { g.PlayTreeCuttingSound(on); }, g.TreeCuttingAudioSource.Get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.source, nullptr);
        AudioSource& s = *c.source;
        for (int i = 0; i < 20; ++i) {
            c.play(true);
            Frames(1);
        }
        EXPECT_TRUE(s.isPlaying());
        EXPECT_NEAR(s.time(), std::fmod(20 * kDt, s.clip()->Length()), 0.01f) << "restarted while running";
        c.play(false);
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST_F(AudioGamePlaySoundsTest, ALevelEndJingleMutesMusicAndEveryOtherSoundEffect) {
    struct Case {
        const char* method;
        const char* logLine;  // empty: none expected
    };
    for (const Case& c : {Case{"SetLevelCompleteSound", ""}, Case{"SetLevelFailSound", "More no: level_fail"},
                          Case{"SetTimesUpSound", ""}}) {
        SCOPED_TRACE(c.method);
        manager->MuteSounds(false);
        manager->MuteMusicSounds(false);
        sounds->PlayCraneOperateSound(true);
        sounds->PlayWeldingSound(true);
        Frames(1);
        LogCapture log;
        AudioSource& progression = Src(sounds->LevelProgressionAudioSource);
        progression.SetMute(true);  // a jingle is heard even if its source was muted before
        // The screen manager reaches the jingles by name.
        ASSERT_TRUE(LateBound::Call(world, "GamePlaySoundManager", c.method));
        EXPECT_EQ(progression.oneShotsPlaying(), 1);
        EXPECT_FALSE(progression.mute());
        EXPECT_TRUE(music->mute());
        EXPECT_TRUE(music->isPlaying());
        for (AudioSource* machine :
             {sounds->CraneOperatingAudioSource.Get(), sounds->WeldingAudioSource.Get()}) {
            EXPECT_TRUE(machine->mute()) << machine->GetObject().name();
            EXPECT_TRUE(machine->isPlaying()) << "muted, not stopped";
        }
        EXPECT_FALSE(Src(manager->ButtonClickAudioSource).mute())
            << "the level-end screen's buttons still click";
        // A machine that keeps asking for its sound stays silent: starting does not unmute.
        sounds->PlayCraneOperateSound(true);
        EXPECT_TRUE(sounds->CraneOperatingAudioSource->mute());
        if (*c.logLine)
            EXPECT_TRUE(log.Contains(c.logLine));
        else
            EXPECT_FALSE(log.Contains("More no"));
        Frames(240);  // every jingle is shorter than 4 s
        EXPECT_EQ(progression.oneShotsPlaying(), 0);
        EXPECT_TRUE(music->mute()) << "nothing unmutes after the jingle";
    }
}

TEST_F(AudioGamePlaySoundsTest, EachHammerRequestReplacesTheRunningOne) {
    LogCapture log;
    AudioSource& tools = Src(sounds->ToolsAudioSource);
    sounds->PlayHammerSound(true);
    EXPECT_EQ(tools.clip().Get(), sounds->HammerClip.Get());
    EXPECT_EQ(log.Count("SSSS"), 1u);
    Frames(30);  // 0.5 s
    sounds->PlayHammerSound(true);
    EXPECT_EQ(log.Count("SSSS"), 2u) << "a new request plays a blow at once";
    Frames(42);  // 1.2 s after the first request: its routine would have struck again
    EXPECT_EQ(log.Count("SSSS"), 2u);
    Frames(24);  // 1.1 s after the second
    EXPECT_EQ(log.Count("SSSS"), 3u);
    sounds->PlayHammerSound(false);
    Frames(180);
    EXPECT_EQ(log.Count("SSSS"), 3u) << "false only stops the hammering";

    sounds->PlaySpraySound(true);
    EXPECT_EQ(tools.clip().Get(), sounds->SprayClip.Get());
    EXPECT_TRUE(tools.isPlaying());
    sounds->PlaySpraySound(false);
    EXPECT_FALSE(tools.isPlaying());
}

TEST_F(AudioGamePlaySoundsTest, TheTankEngineTakesItsPitchAndStepsItDownWhenStopped) {
    AudioSource& engine = Src(sounds->TankEngineAudioSource);
    sounds->PlayTankEngineSound(true, 1.3f);
    EXPECT_TRUE(engine.isPlaying());
    EXPECT_FLOAT_EQ(engine.pitch(), 1.3f);
    sounds->PlayTankEngineSound(false, 2.0f);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_FLOAT_EQ(engine.pitch(), 1.29f);
    engine.SetPitch(0.0f);
    sounds->PlayTankEngineSound(false, 0.0f);
    EXPECT_FLOAT_EQ(engine.pitch(), 0.0f);
}

TEST_F(AudioGamePlaySoundsTest, SceneChangesPausesAndTheAchievementReachTheDeskByName) {
    Frames(15);  // the music's fade-in is over
    ASSERT_TRUE(LateBound::Call(world, "SoundManager", "FadeOutMusic"));
    Frames(15);
    EXPECT_FALSE(music->isPlaying());

    EventArg on;
    on.kind = EventArg::Kind::Bool;
    on.boolValue = true;
    ASSERT_TRUE(LateBound::Call(world, "SoundManager", "MuteSounds", on));
    ASSERT_TRUE(LateBound::Call(world, "SoundManager", "MuteMusicSounds", on));
    for (const SoundConfig& c : manager->_AudioSources)
        EXPECT_EQ(c.m_AudioSource->mute(), c.m_AudioSource != manager->ButtonClickAudioSource)
            << c.m_AudioSource->GetObject().name() << ": everything but the click";
    EXPECT_TRUE(music->mute());

    ASSERT_TRUE(LateBound::Call(world, "GamePlaySoundManager", "SetAchievementSound"));
    EXPECT_EQ(sounds->LevelProgressionAudioSource->oneShotsPlaying(), 1);
}

TEST_F(AudioGamePlaySoundsTest, AnObjectAsksForItsSoundWhileActiveAndForAtMostItsSeconds) {
    // Each sound on an object shown, then after 1.2 s (within or past its seconds), then hidden.
    struct Case {
        const char* sound;
        float seconds;
        bool heardAfter;  // still heard 1.2 s after showing
    };
    for (const Case& c :
         {Case{"Spray", 0.0f, true}, Case{"Indicator", 0.0f, true}, Case{"TreeCutting", 3.0f, true},
          Case{"Indicator", 1.0f, false}, Case{"Hammer", 1.5f, false}}) {
        SCOPED_TRACE(std::string(c.sound) + " for " + std::to_string(c.seconds) + " s");
        LogCapture log;
        Object& marker = world.CreateObject("Marker");
        marker.SetActive(false);
        auto* ask = marker.AddComponent<GamePlaySoundWhileActive>();
        ask->sound = c.sound;
        ask->seconds = c.seconds;
        const std::string sound = c.sound;
        AudioSource& source = Src(sound == "Indicator"     ? sounds->IndicatorAudioSource
                                  : sound == "TreeCutting" ? sounds->TreeCuttingAudioSource
                                                           : sounds->ToolsAudioSource);
        // The hammer strikes as one-shots, once a second; the others run their looping source.
        auto heard = [&] { return sound == "Hammer" ? log.Count("SSSS") > 0 : source.isPlaying(); };
        marker.SetActive(true);
        EXPECT_TRUE(heard());
        if (sound == "Spray") {
            EXPECT_EQ(source.clip().Get(), sounds->SprayClip.Get());
        }
        Frames(72);
        if (sound == "Hammer") {
            EXPECT_EQ(log.Count("SSSS"), 2u) << "a blow at once and one a second later";
            Frames(60);
            EXPECT_EQ(log.Count("SSSS"), 2u) << "no blow after its seconds";
        } else {
            EXPECT_EQ(source.isPlaying(), c.heardAfter);
        }
        marker.SetActive(false);
        EXPECT_FALSE(source.isPlaying());
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }

    LogCapture log;
    Object& marker = world.CreateObject("Marker");
    marker.SetActive(false);
    marker.AddComponent<GamePlaySoundWhileActive>()->sound = "Drill";
    marker.SetActive(true);
    EXPECT_TRUE(log.Contains("sound \"Drill\" is none of"));
    for (const Ref<AudioSource>* r : {&sounds->ToolsAudioSource, &sounds->IndicatorAudioSource})
        EXPECT_FALSE((*r)->isPlaying());
}
