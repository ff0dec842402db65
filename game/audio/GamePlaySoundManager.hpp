#pragma once
// GamePlaySoundManager: the gameplay sounds by purpose (machine sounds, indicator, tools, level-end
// jingles). Gameplay code asks for a sound here and never touches sources or clips; everything goes
// through the SoundManager on the same object, so these sounds follow the volume settings and mutes.
//
// Content: beside the SoundManager (prefabs/audio/SoundManager.json). The machine sounds' sources
// loop; the jingles play as one-shots on LevelProgressionAudioSource.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::game {

class SoundManager;

class GamePlaySoundManager : public Behaviour {
public:
    // Picks of the level-complete jingle follow this seed from now on (process-wide).
    static void SeedJingles(std::uint32_t seed);

    Asset<AudioClip> AchievementSound;
    // One is picked at random for each level completion.
    std::vector<Asset<AudioClip>> LevelCompleteClips;
    Asset<AudioClip> LevelFailClip;
    Asset<AudioClip> TimesUpClip;
    Asset<AudioClip> HammerClip;
    Asset<AudioClip> SprayClip;
    Ref<AudioSource> LevelProgressionAudioSource;
    Ref<AudioSource> IndicatorAudioSource;
    // Shared by the hammer and the spray tool; its clip is switched per use.
    Ref<AudioSource> ToolsAudioSource;
    Ref<AudioSource> CraneOperatingAudioSource;
    Ref<AudioSource> TreeCuttingAudioSource;
    Ref<AudioSource> WeldingAudioSource;
    Ref<AudioSource> SprayPaintingAudioSource;
    Ref<AudioSource> TankEngineAudioSource;

    // Found on this object when the component wakes.
    Ref<SoundManager> m_soundManager;
    // The hammer routine that is running, if any; a new hammer request replaces it.
    RoutineHandle soundDelayRoutine;

    // Running sounds: true starts them unless already playing (callers ask every frame), false stops.
    void PlayCraneOperateSound(bool shouldPlay);
    void PlayWeldingSound(bool shouldPlay);
    void PlaySprayPaintingSound(bool shouldPlay);
    void PlayIndicatorSound(bool shouldPlay);
    void PlayTreeCuttingSound(bool shouldPlay);
    void PlaySpraySound(bool shouldPlay);
    // True: a blow at once and then every second of game time until the next call; false: stop.
    void PlayHammerSound(bool shouldPlay);
    // The engine sound at `pitch`; stopping lowers the pitch a step first.
    void PlayTankEngineSound(bool shouldPlay, float pitch);

    void SetAchievementSound();
    // Level-end jingles: the clip once on the progression source, music muted, and every other
    // sound effect muted so the machines fall silent while it plays.
    void SetLevelCompleteSound();
    void SetLevelFailSound();
    void SetTimesUpSound();

    void Awake() override;

    static void Reflect(ComponentBuilder<GamePlaySoundManager>& b);

private:
    void LevelEndJingle(const Asset<AudioClip>& clip, const std::string& field);
};

}  // namespace slipway::game
