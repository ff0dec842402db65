#pragma once
// AudioSource: the component that plays sound on a scene object: its own clip (looping or not,
// started when the component is enabled if playOnAwake) and one-shots that overlap it.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Asset.hpp"
#include "engine/core/ComponentRegistry.hpp"

#include <memory>

namespace slipway {

class AudioChannel;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    static void Reflect(ComponentBuilder<AudioSource>& b);

    // Setting a different clip stops the source's own playback; setting the same one changes nothing.
    const Asset<AudioClip>& clip() const { return m_clip; }
    void SetClip(const Asset<AudioClip>& clip);
    void SetClip(std::shared_ptr<AudioClip> clip);
    // 0 to 1 (clamped). Mute silences without touching the volume, and the volume never unmutes.
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    // Speed and pitch factor, 1 normal; negative values are taken as 0.
    float pitch() const { return m_pitch; }
    void SetPitch(float pitch);
    bool mute() const { return m_mute; }
    void SetMute(bool mute);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_playOnAwake = playOnAwake; }

    // Sound follows real time: pausing the game with a time scale of 0 does not hold it.
    // Playing needs the component enabled on an active object; otherwise these calls do nothing.
    void Play();  // from the beginning, restarting if it plays
    void Stop();  // the clip and the one-shots
    void Pause();
    void UnPause();
    // The source's own clip only; one-shots are not counted.
    bool isPlaying() const;
    int oneShotsPlaying() const;
    float time() const;
    void SetTime(float seconds);
    // Plays the clip once at volume × volumeScale over whatever the source plays.
    void PlayOneShot(const Asset<AudioClip>& clip, float volumeScale = 1.0f);
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Brings the audio clock up to this frame's real time before the channel is read or changed.
    void Sync() const;
    bool CanPlay() const;

    Asset<AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_mute = false;
    bool m_loop = false;
    bool m_playOnAwake = true;
    // Made in Awake, on the main thread: scene files may be built on a loading thread, and a file
    // that is only checked never wakes at all.
    std::unique_ptr<AudioChannel> m_channel;
};

}  // namespace slipway
