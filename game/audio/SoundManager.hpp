#pragma once
// SoundManager: the scene's sound desk. It keeps a register of sound-effect sources and one of music
// sources, scales each by the player's two stored volume settings, mutes them for pause and jingles,
// starts and stops sources for the gameplay sounds, plays the button click and fades the music.
//
// Content: one per scene that plays sound, with its GamePlaySoundManager on the same object
// (prefabs/audio/SoundManager.json). Designer fields:
//   _AudioSources, _MusicAudioSources   entries taken as they are ({ "m_AudioSource": ..., "maxVolume": ...
//   }) SoundsSlider, MusicSlider           settings sliders (a settings slider also registers itself)
//   ButtonClickAudioSource              the source that plays the button click
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/ContextRef.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/audio/SoundConfig.hpp"
#include "game/flow/SceneMusic.hpp"

namespace slipway::ui {
class Slider;
}

namespace slipway::game {

class GamePlaySoundManager;

class SoundManager : public SceneMusic {
public:
    // The manager of the current scene; empty once it is destroyed, so the next scene's manager takes
    // the slot when it wakes.
    static inline ContextRef<SoundManager> instance;

    std::vector<SoundConfig> _AudioSources;
    std::vector<SoundConfig> _MusicAudioSources;
    Ref<Object> SoundsSlider;
    Ref<Object> MusicSlider;
    Ref<AudioSource> ButtonClickAudioSource;
    // The gameplay sounds on this manager's own object, found when the manager wakes.
    Ref<GamePlaySoundManager> gamePlaySoundManager;

    // The stored settings, 0 to 1 (they belong to the player, not to a manager).
    static float SoundVolume();
    static float MusicVolume();

    // Registers a source once (compared by identity; a second registration keeps the first entry and
    // its full volume), then applies the register's volume setting to the whole register.
    void AddNewAudioSource(Ref<AudioSource> m_source);
    void AddNewMusicAudioSource(Ref<AudioSource> m_source);
    // Every live sound-effect source to its full volume times the sound setting.
    void SetAudio();
    // A registered music source back to its full volume times the music setting; others are left alone.
    void SetMaxMusicVolume(Ref<AudioSource> m_audioSrc);
    // Full volume times the music setting, or the plain music setting for an unregistered source.
    float GetMaxMusicVolume(Ref<AudioSource> m_audioSrc) const;

    void MuteSounds(bool shouldMute);
    void MuteMusicSounds(bool shouldMute);
    // Solo switch: `_source` gets `shouldMute`, every other registered source the opposite.
    void MuteSound(Ref<AudioSource> _source, bool shouldMute);
    void MuteMusic(Ref<AudioSource> _source, bool shouldMute);

    // The clip once over whatever the source plays.
    void playOneShot(Ref<AudioSource> _audioSource, const Asset<AudioClip>& _clip);
    // True starts the source unless it already plays (so callers may ask every frame); false stops it.
    void PlaySound(Ref<AudioSource> _source, bool shouldPlay);

    // Settings buttons: the slider to 1 or 0, then stored as if the player had moved it.
    void TurnOnSounds();
    void TurnOffSounds();
    void TurnOnMusic();
    void TurnOffMusic();
    // Store the slider's value as the setting and apply it.
    void OnSoundValueChanged();
    void OnMusicValueChanged();

    void PlayButtonClickSound();
    // Fades every music source in (from silence, restarting it) or out (then stopped), at rate 5.
    void FadeInMusic();
    void FadeOutMusic() override;

    // Plays `_clip` once on `src` at once and then every second of game time, until the caller stops
    // the routine; with shouldPlay false it ends at once. The caller runs it and keeps the handle.
    Routine AddDelayToSound(Ref<AudioSource> src, bool shouldPlay, Asset<AudioClip> _clip);

    void Awake() override;
    void Start() override;

    static void Reflect(ComponentBuilder<SoundManager>& b);

private:
    void ApplyMusicVolume();
    static ui::Slider* SliderWidget(const Ref<Object>& sliderObject, const char* field);
    void SetSlider(const Ref<Object>& sliderObject, const char* field, float value);
};

}  // namespace slipway::game
