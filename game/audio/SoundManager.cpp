#include "game/audio/SoundManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/Slider.hpp"
#include "game/audio/AudioFade.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/flow/PrefKeys.hpp"

namespace slipway::game {

namespace {
// In volume units per second: a source with a level of 1 fades in about 0.2 seconds, one at 0.5 in
// about 0.1.
constexpr float kMusicFadeRate = 5.0f;

// A settings file edited by hand may hold anything; volumes outside 0 to 1 are clamped and a value
// that is not a number counts as full volume.
float StoredVolume(const char* key) {
    const float v = Prefs::GetFloat(key);
    // Tested before the clamp, because std::clamp hands a NaN back unchanged. Infinities of either
    // sign also end up as full volume here.
    if (!std::isfinite(v)) return 1.0f;
    return std::clamp(v, 0.0f, 1.0f);
}

// Only reports: a stored 1.7 is logged as playing at 1 and stays in Prefs until something writes
// the key again.
void CheckStoredVolume(const char* key) {
    const float v = Prefs::GetFloat(key);
    if (std::isfinite(v) && v >= 0.0f && v <= 1.0f) return;
    Log::Error(
        "SoundManager: stored setting '{}' is {}, outside 0 to 1; playing at {} until the slider sets it",
        key, v, StoredVolume(key));
}

bool Registered(const std::vector<SoundConfig>& list, const AudioSource* source) {
    return std::any_of(list.begin(), list.end(),
                       [source](const SoundConfig& c) { return c.m_AudioSource.Get() == source; });
}

void Register(std::vector<SoundConfig>& list, const Ref<AudioSource>& source) {
    AudioSource* s = source.Get();
    // A null source has to be turned away before the search, since it would compare equal to an
    // entry whose source is gone.
    if (!s || Registered(list, s)) return;
    // Not scaled yet, so its volume now is the designed full volume.
    list.push_back(SoundConfig{source, s->volume()});
}

void ApplyVolume(const std::vector<SoundConfig>& list, float setting) {
    // Works from maxVolume and not from the present volume, so repeated calls do not compound: 0.8
    // at a setting of 0.5 gives 0.4 however often this runs.
    for (const SoundConfig& c : list)
        if (AudioSource* s = c.m_AudioSource.Get()) s->SetVolume(setting * c.maxVolume);
}

// The click answers the player's own press, so no mute walk touches its source: the pause button's
// click is heard although the press mutes everything, and so are the buttons of a level-end screen
// whose jingle has soloed itself. The source stays registered, so it follows the sound volume.
void SetMuteAll(const std::vector<SoundConfig>& list, bool shouldMute, const AudioSource* click) {
    for (const SoundConfig& c : list)
        if (AudioSource* s = c.m_AudioSource.Get(); s && s != click) s->SetMute(shouldMute);
}

void Solo(const std::vector<SoundConfig>& list, const AudioSource* source, bool shouldMute,
          const AudioSource* click) {
    for (const SoundConfig& c : list)
        if (AudioSource* s = c.m_AudioSource.Get(); s && s != click)
            s->SetMute(s == source ? shouldMute : !shouldMute);
}

const SoundConfig* FindEntry(const std::vector<SoundConfig>& list, const AudioSource* source) {
    // Without this check a null source would match the first entry whose own source is gone. The
    // returned pointer leads into the list and is good only until the list changes.
    if (!source) return nullptr;
    for (const SoundConfig& c : list)
        if (c.m_AudioSource.Get() == source) return &c;
    return nullptr;
}

// The parameters are taken by value so that the suspended coroutine owns its copies; references
// could dangle after the first wait.
Routine RepeatOneShot(Ref<AudioSource> src, bool shouldPlay, Asset<AudioClip> clip) {
    if (!shouldPlay) co_return;
    for (;;) {
        Log::Info("SSSS");
        // A source that has gone is passed over, but the loop goes on until the caller stops the
        // routine.
        if (AudioSource* s = src.Get()) s->PlayOneShot(clip);
        co_await WaitSeconds{1.0f};
    }
}
}  // namespace

void SoundManager::Reflect(ComponentBuilder<SoundManager>& b) {
    SLIPWAY_FIELD(b, _AudioSources);
    SLIPWAY_FIELD(b, _MusicAudioSources);
    SLIPWAY_FIELD(b, SoundsSlider);
    SLIPWAY_FIELD(b, MusicSlider);
    SLIPWAY_FIELD(b, ButtonClickAudioSource);
    SLIPWAY_METHOD(b, SetAudio);
    SLIPWAY_METHOD(b, MuteSounds);
    SLIPWAY_METHOD(b, MuteMusicSounds);
    SLIPWAY_METHOD(b, TurnOnSounds);
    SLIPWAY_METHOD(b, TurnOffSounds);
    SLIPWAY_METHOD(b, TurnOnMusic);
    SLIPWAY_METHOD(b, TurnOffMusic);
    SLIPWAY_METHOD(b, OnSoundValueChanged);
    SLIPWAY_METHOD(b, OnMusicValueChanged);
    SLIPWAY_METHOD(b, PlayButtonClickSound);
    SLIPWAY_METHOD(b, FadeInMusic);
    SLIPWAY_METHOD(b, FadeOutMusic);
}

float SoundManager::SoundVolume() {
    return StoredVolume(PrefKeys::SoundVolume);
}
float SoundManager::MusicVolume() {
    return StoredVolume(PrefKeys::MusicVolume);
}

void SoundManager::Awake() {
    gamePlaySoundManager = GetObject().GetComponent<GamePlaySoundManager>();
    if (!instance) instance = this;
    if (!SceneMusic::instance) SceneMusic::instance = this;
    // The first-launch defaults are written on waking rather than at the start: a settings slider that
    // wakes before this manager starts stores its slider's value, and without the defaults that value
    // would be the 0 an absent key reads as, leaving a new player's game silent.
    if (!Prefs::HasKey(PrefKeys::SoundVolume)) Prefs::SetFloat(PrefKeys::SoundVolume, 1.0f);
    if (!Prefs::HasKey(PrefKeys::MusicVolume)) Prefs::SetFloat(PrefKeys::MusicVolume, 1.0f);
    CheckStoredVolume(PrefKeys::SoundVolume);
    CheckStoredVolume(PrefKeys::MusicVolume);
}

void SoundManager::Start() {
    SetAudio();
    ApplyMusicVolume();
    if (SoundsSlider) SetSlider(SoundsSlider, "SoundsSlider", SoundVolume());
    if (MusicSlider) SetSlider(MusicSlider, "MusicSlider", MusicVolume());
    FadeInMusic();
}

void SoundManager::AddNewAudioSource(Ref<AudioSource> m_source) {
    Register(_AudioSources, m_source);
    // Scaling comes after registering, so a source at 0.6 is recorded at 0.6 and then set to 0.3
    // under a setting of 0.5. In the other order the reduced volume would be taken for its full
    // one.
    SetAudio();
}

void SoundManager::AddNewMusicAudioSource(Ref<AudioSource> m_source) {
    Register(_MusicAudioSources, m_source);
    ApplyMusicVolume();
}

void SoundManager::SetAudio() {
    ApplyVolume(_AudioSources, SoundVolume());
}

void SoundManager::ApplyMusicVolume() {
    ApplyVolume(_MusicAudioSources, MusicVolume());
}

void SoundManager::SetMaxMusicVolume(Ref<AudioSource> m_audioSrc) {
    AudioSource* s = m_audioSrc.Get();
    // For a null or unregistered source FindEntry gives nothing and the volume stays as it is.
    if (const SoundConfig* c = FindEntry(_MusicAudioSources, s)) s->SetVolume(c->maxVolume * MusicVolume());
}

float SoundManager::GetMaxMusicVolume(Ref<AudioSource> m_audioSrc) const {
    const SoundConfig* c = FindEntry(_MusicAudioSources, m_audioSrc.Get());
    return c ? c->maxVolume * MusicVolume() : MusicVolume();
}

void SoundManager::MuteSounds(bool shouldMute) {
    SetMuteAll(_AudioSources, shouldMute, ButtonClickAudioSource.Get());
}
void SoundManager::MuteMusicSounds(bool shouldMute) {
    SetMuteAll(_MusicAudioSources, shouldMute, ButtonClickAudioSource.Get());
}
void SoundManager::MuteSound(Ref<AudioSource> _source, bool shouldMute) {
    Solo(_AudioSources, _source.Get(), shouldMute, ButtonClickAudioSource.Get());
}
void SoundManager::MuteMusic(Ref<AudioSource> _source, bool shouldMute) {
    Solo(_MusicAudioSources, _source.Get(), shouldMute, ButtonClickAudioSource.Get());
}

void SoundManager::playOneShot(Ref<AudioSource> _audioSource, const Asset<AudioClip>& _clip) {
    if (AudioSource* s = _audioSource.Get()) s->PlayOneShot(_clip);
}

void SoundManager::PlaySound(Ref<AudioSource> _source, bool shouldPlay) {
    AudioSource* s = _source.Get();
    if (!s) return;
    // Stop is asked for whether or not the source is playing; only the start depends on isPlaying.
    if (!shouldPlay) {
        s->Stop();
        return;
    }
    if (!s->isPlaying()) s->Play();
}

// Tells two cases apart: an empty or destroyed slider object is allowed and gives null quietly,
// while an object without a Slider component is logged as a content error. Callers must check for
// null in both.
ui::Slider* SoundManager::SliderWidget(const Ref<Object>& sliderObject, const char* field) {
    Object* o = sliderObject.Get();
    if (!o) return nullptr;
    auto* slider = o->GetComponent<ui::Slider>();
    if (!slider)
        Log::Error("SoundManager: {} '{}' has no Slider; the volume is not changed", field, o->name());
    return slider;
}

void SoundManager::SetSlider(const Ref<Object>& sliderObject, const char* field, float value) {
    if (ui::Slider* slider = SliderWidget(sliderObject, field)) slider->SetValue(value);
}

void SoundManager::TurnOnSounds() {
    // Leaves before anything is stored. It also keeps a missing Slider to one log line, since both
    // calls below would look it up and report it again.
    if (!SliderWidget(SoundsSlider, "SoundsSlider")) return;
    SetSlider(SoundsSlider, "SoundsSlider", 1.0f);
    // Called directly, so storing the setting does not depend on the slider announcing its change.
    // It reads the slider's value, which therefore has to be set first.
    OnSoundValueChanged();
}

void SoundManager::TurnOffSounds() {
    if (!SliderWidget(SoundsSlider, "SoundsSlider")) return;
    SetSlider(SoundsSlider, "SoundsSlider", 0.0f);
    OnSoundValueChanged();
}

void SoundManager::TurnOnMusic() {
    if (!SliderWidget(MusicSlider, "MusicSlider")) return;
    SetSlider(MusicSlider, "MusicSlider", 1.0f);
    OnMusicValueChanged();
}

void SoundManager::TurnOffMusic() {
    if (!SliderWidget(MusicSlider, "MusicSlider")) return;
    SetSlider(MusicSlider, "MusicSlider", 0.0f);
    OnMusicValueChanged();
}

void SoundManager::OnSoundValueChanged() {
    const ui::Slider* slider = SliderWidget(SoundsSlider, "SoundsSlider");
    if (!slider) return;
    // Stored before it is applied, because SetAudio takes the setting from Prefs and would
    // otherwise use the old one.
    Prefs::SetFloat(PrefKeys::SoundVolume, slider->value());
    SetAudio();
}

void SoundManager::OnMusicValueChanged() {
    const ui::Slider* slider = SliderWidget(MusicSlider, "MusicSlider");
    if (!slider) return;
    Prefs::SetFloat(PrefKeys::MusicVolume, slider->value());
    ApplyMusicVolume();
}

void SoundManager::PlayButtonClickSound() {
    // Goes straight to Play, since PlaySound would ignore a press while the previous click is
    // still sounding.
    if (AudioSource* s = ButtonClickAudioSource.Get()) s->Play();
}

void SoundManager::FadeInMusic() {
    // Each source gets its own routine, run by this manager, so the sources fade side by side and
    // each ends at its own level.
    for (const SoundConfig& c : _MusicAudioSources)
        if (c.m_AudioSource) StartRoutine(AudioFade::FadeIn(c.m_AudioSource, kMusicFadeRate));
}

void SoundManager::FadeOutMusic() {
    for (const SoundConfig& c : _MusicAudioSources)
        if (c.m_AudioSource) StartRoutine(AudioFade::FadeOut(c.m_AudioSource, kMusicFadeRate));
}

// Not a coroutine itself: it only passes on the one made by RepeatOneShot, whose frame holds the
// source, flag and clip. As a coroutine, this member function would keep a pointer to the manager
// in its frame.
Routine SoundManager::AddDelayToSound(Ref<AudioSource> src, bool shouldPlay, Asset<AudioClip> _clip) {
    // The routine runs on the caller and must not reach back into this manager, which may go first.
    return RepeatOneShot(std::move(src), shouldPlay, std::move(_clip));
}

}  // namespace slipway::game
