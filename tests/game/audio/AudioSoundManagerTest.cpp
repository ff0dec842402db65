// The sound manager: first-launch volumes, the two registers and their volume scaling, the solo switch,
// starting a running sound without restarting it, the settings slider and its indicators, the music
// fades on game time, the repeating one-shot and the button click.
#include "AudioTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "game/audio/AddSliderToSoundManager.hpp"
#include "game/audio/AddSourceToSoundManager.hpp"
#include "game/audio/ButtonClickSoundController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct AudioSoundManagerTest : AudioTest {};

// Runs a routine handed to it, the way a gameplay component runs the repeating one-shot.
struct RoutineHost : Behaviour {};

// A settings slider (own Slider bound to the companion's SetValue) with indicators 0 and 1.
std::string SliderObject(bool isMusic) {
    const std::string kind = isMusic ? "Music" : "Sound";
    return R"({ "id": "slider)" + kind + R"(", "name": ")" + kind + R"(Slider", "components": [
        { "type": "Slider", "onValueChanged": [ { "target": { "ref": "slider)" +
           kind + R"(" },
              "component": "AddSliderToSoundManager", "method": "SetValue" } ] },
        { "type": "AddSliderToSoundManager", "isMusic": )" +
           (isMusic ? "true" : "false") + R"(,
          "Buttons": [ { "ref": "off)" +
           kind + R"(" }, { "ref": "on)" + kind + R"(" } ] } ],
      "children": [ { "id": "off)" +
           kind + R"(", "name": "Off" }, { "id": "on)" + kind + R"(", "name": "On" } ] })";
}

}  // namespace

TEST_F(AudioSoundManagerTest, FirstLaunchStoresFullVolumesWhicheverWakesFirst) {
    // On a first launch a settings slider stores its value as soon as it joins; it must find full
    // volume there, not the 0 an absent key reads as, whether it wakes before or after the manager.
    for (bool sliderFirst : {true, false}) {
        SCOPED_TRACE(sliderFirst ? "slider first" : "manager first");
        Prefs::DeleteAll();
        const std::string manager = R"({ "name": "Sound", "components": [ { "type": "SoundManager" } ] })";
        const std::string objects = sliderFirst
                                        ? SliderObject(false) + ", " + manager + ", " + SliderObject(true)
                                        : manager + ", " + SliderObject(false) + ", " + SliderObject(true);
        auto roots = Load(R"({ "objects": [ )" + objects + " ] }");
        AudioSource& effect = Source("Effect", 0.8f);
        SoundManager::instance->AddNewAudioSource(&effect);
        Frames(2);
        EXPECT_TRUE(Prefs::HasKey("SoundVolume"));
        EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVolume"), 1.0f);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), 1.0f);
        EXPECT_FLOAT_EQ(effect.volume(), 0.8f);
        for (Object* root : roots)
            if (auto* slider = root->GetComponent<ui::Slider>()) {
                EXPECT_FLOAT_EQ(slider->value(), 1.0f) << root->name();
                EXPECT_TRUE(root->Find("On")->activeSelf()) << root->name();
                EXPECT_FALSE(root->Find("Off")->activeSelf()) << root->name();
            }
        for (Object* root : roots) world.Destroy(*root);
        world.Destroy(effect.GetObject());
        Frames(1);
    }
}

TEST_F(AudioSoundManagerTest, StoredVolumesAreKeptAndBadOnesAreClampedWithAnError) {
    Prefs::SetFloat("SoundVolume", 0.25f);
    Prefs::SetFloat("MusicVolume", 7.0f);
    LogCapture log;
    Manager();
    Frames(1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVolume"), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 1.0f);
    EXPECT_TRUE(log.Contains("stored setting 'MusicVolume' is 7, outside 0 to 1"));
    EXPECT_FALSE(log.Contains("'SoundVolume'"));
}

TEST_F(AudioSoundManagerTest, ARegisterKeepsOneEntryPerSourceWithItsFirstFullVolume) {
    Prefs::SetFloat("SoundVolume", 0.5f);
    Prefs::SetFloat("MusicVolume", 0.5f);
    SoundManager& m = Manager();
    for (bool music : {false, true}) {
        SCOPED_TRACE(music ? "music" : "sound effects");
        AudioSource& s = Source(music ? "Music" : "Effect", 0.8f);
        auto add = [&] { music ? m.AddNewMusicAudioSource(&s) : m.AddNewAudioSource(&s); };
        add();
        EXPECT_FLOAT_EQ(s.volume(), 0.4f);
        add();  // now at 0.4, which must not become its full volume
        const auto& reg = music ? m._MusicAudioSources : m._AudioSources;
        ASSERT_EQ(reg.size(), 1u);
        EXPECT_EQ(reg[0].m_AudioSource.Get(), &s);
        EXPECT_FLOAT_EQ(reg[0].maxVolume, 0.8f);
        EXPECT_FLOAT_EQ(s.volume(), 0.4f);
    }
    EXPECT_FLOAT_EQ(m.GetMaxMusicVolume(m._MusicAudioSources[0].m_AudioSource), 0.4f);
    AudioSource& stranger = Source("Stranger", 0.9f);
    EXPECT_FLOAT_EQ(m.GetMaxMusicVolume(&stranger), 0.5f);
    m.SetMaxMusicVolume(&stranger);
    EXPECT_FLOAT_EQ(stranger.volume(), 0.9f);
}

TEST_F(AudioSoundManagerTest, VolumeIsFullVolumeTimesTheSettingAndNeverTouchesMute) {
    Object& ui = world.CreateObject("Settings");
    Object& soundSlider = world.CreateObject("SoundSlider", &ui);
    auto* sound = soundSlider.AddComponent<ui::Slider>();
    Object& musicSlider = world.CreateObject("MusicSlider", &ui);
    auto* music = musicSlider.AddComponent<ui::Slider>();
    Prefs::SetFloat("SoundVolume", 0.5f);
    Prefs::SetFloat("MusicVolume", 0.5f);
    SoundManager& m = Manager();
    m.SoundsSlider = &soundSlider;
    m.MusicSlider = &musicSlider;
    AudioSource& effect = Source("Effect", 0.8f);
    AudioSource& tune = Source("Tune", 0.6f);
    m.AddNewAudioSource(&effect);
    m.AddNewMusicAudioSource(&tune);
    Frames(30);  // the start puts the stored values into the sliders and fades the music in
    EXPECT_FLOAT_EQ(sound->value(), 0.5f);
    EXPECT_FLOAT_EQ(music->value(), 0.5f);
    EXPECT_FLOAT_EQ(effect.volume(), 0.4f);
    EXPECT_FLOAT_EQ(tune.volume(), 0.3f);

    effect.SetMute(true);
    sound->SetValue(1.0f);
    m.OnSoundValueChanged();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVolume"), 1.0f);
    EXPECT_FLOAT_EQ(effect.volume(), 0.8f);
    EXPECT_TRUE(effect.mute());
    EXPECT_FLOAT_EQ(tune.volume(), 0.3f) << "the sound setting leaves music alone";

    m.TurnOffMusic();
    EXPECT_FLOAT_EQ(music->value(), 0.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), 0.0f);
    EXPECT_FLOAT_EQ(tune.volume(), 0.0f);
    m.TurnOnMusic();
    EXPECT_FLOAT_EQ(tune.volume(), 0.6f);
    m.TurnOffSounds();
    EXPECT_FLOAT_EQ(effect.volume(), 0.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVolume"), 0.0f);

    // Without a settings slider the on/off operations change nothing.
    m.SoundsSlider = nullptr;
    m.TurnOnSounds();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVolume"), 0.0f);
}

TEST_F(AudioSoundManagerTest, MuteSoundSolosOneSourceAmongItsRegisterOnly) {
    SoundManager& m = Manager();
    AudioSource* effects[] = {&Source("A"), &Source("B"), &Source("C")};
    for (AudioSource* s : effects) m.AddNewAudioSource(s);
    AudioSource& tune = Source("Tune");
    m.AddNewMusicAudioSource(&tune);
    AudioSource& unregistered = Source("Loose");

    m.MuteSound(effects[1], false);
    EXPECT_TRUE(effects[0]->mute());
    EXPECT_FALSE(effects[1]->mute());
    EXPECT_TRUE(effects[2]->mute());
    EXPECT_FALSE(tune.mute());

    m.MuteSound(effects[1], true);
    EXPECT_FALSE(effects[0]->mute());
    EXPECT_TRUE(effects[1]->mute());
    EXPECT_FALSE(effects[2]->mute());

    // Asked about a source it does not hold, every registered one gets the opposite.
    m.MuteSound(&unregistered, false);
    for (AudioSource* s : effects) EXPECT_TRUE(s->mute());
    EXPECT_FALSE(unregistered.mute());

    m.MuteMusic(&tune, true);
    EXPECT_TRUE(tune.mute());
    for (AudioSource* s : effects) EXPECT_TRUE(s->mute()) << "music solo leaves sound effects alone";

    // Pause and resume: whole registers; a destroyed source is skipped.
    world.Destroy(effects[2]->GetObject());
    Frames(1);
    m.MuteSounds(false);
    m.MuteMusicSounds(false);
    EXPECT_FALSE(effects[0]->mute());
    EXPECT_FALSE(effects[1]->mute());
    EXPECT_FALSE(tune.mute());
}

TEST_F(AudioSoundManagerTest, PlaySoundAskedEveryFrameStartsOnceAndStopsOnFalse) {
    SoundManager& m = Manager();
    AudioSource& motor = Source("Motor");
    for (int i = 0; i < 30; ++i) {
        m.PlaySound(&motor, true);
        Frames(1);
    }
    EXPECT_TRUE(motor.isPlaying());
    EXPECT_NEAR(motor.time(), 30 * kDt, 0.01f) << "restarted on a later frame";
    m.PlaySound(&motor, false);
    EXPECT_FALSE(motor.isPlaying());
    m.PlaySound(nullptr, true);
    m.PlaySound(nullptr, false);
}

TEST_F(AudioSoundManagerTest, SliderIndicatorsShowWhetherTheVolumeIsFull) {
    Manager();
    auto roots = Load(R"({ "objects": [ )" + SliderObject(false) + " ] }");
    Object& slider = *roots.at(0);
    auto* companion = slider.GetComponent<AddSliderToSoundManager>();
    EXPECT_EQ(SoundManager::instance->SoundsSlider.Get(), &slider) << "the slider registers itself";
    struct Case {
        float value;
        bool offShown, onShown;
    };
    for (const Case& c : {Case{1.0f, false, true}, Case{0.99f, true, false}, Case{0.0f, true, false},
                          Case{0.5f, true, false}, Case{1.0f, false, true}}) {
        SCOPED_TRACE(c.value);
        LogCapture log;
        companion->SetValue(c.value);
        EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVolume"), c.value);
        EXPECT_EQ(slider.Find("Off")->activeSelf(), c.offShown);
        EXPECT_EQ(slider.Find("On")->activeSelf(), c.onShown);
        EXPECT_TRUE(log.Contains("setting sound value"));
        EXPECT_TRUE(log.Contains("on sound value changedd"));
    }
    // Dragging the slider reaches the companion through the slider's own event.
    slider.GetComponent<ui::Slider>()->SetValue(0.3f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVolume"), 0.3f);
    EXPECT_TRUE(slider.Find("Off")->activeSelf());
}

TEST_F(AudioSoundManagerTest, TheVolumeSliderPrefabTurnsTheVolumeOffAndOnWithItsIndicators) {
    Manager();
    auto roots = Load(R"({ "objects": [ { "prefab": "prefabs/audio/VolumeSlider.json",
        "overrides": { "": { "components": { "AddSliderToSoundManager": { "isMusic": true } } } } } ] })");
    Object& slider = *roots.at(0);
    Frames(1);
    Object* on = slider.Find("OnIndicator");
    Object* off = slider.Find("OffIndicator");
    ASSERT_TRUE(on && off);
    EXPECT_EQ(SoundManager::instance->MusicSlider.Get(), &slider);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    on->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("SoundVolume"), 1.0f);
    EXPECT_TRUE(off->activeSelf());
    EXPECT_FALSE(on->activeSelf());
    off->GetComponent<ui::Button>()->onClick.Invoke();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("MusicVolume"), 1.0f);
    EXPECT_TRUE(on->activeSelf());
}

TEST_F(AudioSoundManagerTest, MusicFadesAtRateFiveTakeAFifthOfASecondOfGameTime) {
    Prefs::SetFloat("MusicVolume", 1.0f);
    SoundManager& m = Manager();
    AudioSource& tune = Source("Tune", 1.0f);
    m.AddNewMusicAudioSource(&tune);
    Frames(1);  // the start's fade-in rises from the level the manager already applied: no dip
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_FLOAT_EQ(tune.volume(), 1.0f);
    tune.SetVolume(0.0f);
    m.FadeInMusic();
    Frames(1);  // one step on starting, one in this frame
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_NEAR(tune.volume(), 2 * 5.0f / 60.0f, 1e-4f);
    Frames(5);  // 0.1 s of game time
    EXPECT_NEAR(tune.volume(), 0.5f, 0.1f);

    Time::SetTimeScale(0.0f);
    const float held = tune.volume();
    Frames(30);
    EXPECT_FLOAT_EQ(tune.volume(), held) << "a paused game holds the fade";
    Time::SetTimeScale(1.0f);
    Frames(8);  // the fade-in has seen its target and ended
    EXPECT_FLOAT_EQ(tune.volume(), 1.0f);
    const float playedTo = tune.time();

    m.FadeOutMusic();
    Frames(5);  // 0.1 s
    EXPECT_NEAR(tune.volume(), 0.5f, 0.1f);
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_GT(tune.volume(), 0.3f);
    Time::SetTimeScale(1.0f);
    Frames(5);  // 0.183 s of fading
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_GT(tune.time(), playedTo);
    Frames(4);  // 0.25 s: down to 0 at 0.2 s, and stopped on the next look
    EXPECT_FALSE(tune.isPlaying());
    EXPECT_FLOAT_EQ(tune.volume(), 1.0f) << "back to its level for the next time it plays";

    // With the music setting at 0.5 the fade-in ends at full volume times the setting.
    Prefs::SetFloat("MusicVolume", 0.5f);
    m.FadeInMusic();
    Frames(20);
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_FLOAT_EQ(tune.volume(), 0.5f);
}

TEST_F(AudioSoundManagerTest, TheRepeatingOneShotPlaysEverySecondOfGameTimeUntilStopped) {
    SoundManager& m = Manager();
    AudioSource& tools = Source("Tools");
    auto* host = world.CreateObject("Host").AddComponent<RoutineHost>();
    const Asset<AudioClip> blow = ToneAsset("blow", 0.2);
    LogCapture log;
    RoutineHandle h = host->StartRoutine(m.AddDelayToSound(&tools, true, blow));
    EXPECT_EQ(log.Count("SSSS"), 1u);
    EXPECT_EQ(tools.oneShotsPlaying(), 1);
    EXPECT_FALSE(tools.isPlaying()) << "the blows overlap the source, they are not its clip";
    struct Step {
        int frames;
        size_t blows;
    };
    for (const Step& s : {Step{30, 1}, Step{45, 2}, Step{60, 3}}) {  // at 0.5 s, 1.25 s, 2.25 s
        Frames(s.frames);
        EXPECT_EQ(log.Count("SSSS"), s.blows) << "after " << Time::time() << " s";
    }
    Time::SetTimeScale(0.0f);
    Frames(120);
    EXPECT_EQ(log.Count("SSSS"), 3u) << "game time stands still";
    Time::SetTimeScale(1.0f);
    host->StopRoutine(h);
    Frames(120);
    EXPECT_EQ(log.Count("SSSS"), 3u);

    log.Clear();
    host->StartRoutine(m.AddDelayToSound(&tools, false, blow));
    Frames(120);
    EXPECT_EQ(log.Count("SSSS"), 0u);
    EXPECT_EQ(tools.oneShotsPlaying(), 0);
}

TEST_F(AudioSoundManagerTest, AButtonClicksWhileItsControllerIsEnabledOnly) {
    SoundManager& m = Manager();
    AudioSource& click = Source("Click", 1.0f, false);
    m.ButtonClickAudioSource = &click;
    Object& buttonObject = world.CreateObject("Button");
    auto* button = buttonObject.AddComponent<ui::Button>();
    auto* controller = buttonObject.AddComponent<ButtonClickSoundController>();

    button->onClick.Invoke();
    EXPECT_TRUE(click.isPlaying());
    Frames(6);
    button->onClick.Invoke();
    EXPECT_NEAR(click.time(), 0.0f, 1e-4f) << "each press starts the click from its beginning";

    click.Stop();
    controller->SetEnabled(false);
    button->onClick.Invoke();
    EXPECT_FALSE(click.isPlaying());

    for (int i = 0; i < 3; ++i) {
        buttonObject.SetActive(false);
        buttonObject.SetActive(true);
    }
    controller->SetEnabled(true);
    EXPECT_EQ(button->onClick.ListenerCount(), 1u) << "hiding and showing adds no second click";
    button->onClick.Invoke();
    EXPECT_TRUE(click.isPlaying());
}
