#pragma once
// One playing voice of the game: a clip with volume, pitch, mute and loop, started and stopped,
// plus one-shots that overlap it. Its play state is kept by its device's clock, so it is right
// with the null backend and with no sound device at all.
#include <glm/vec3.hpp>

#include <cstddef>
#include <memory>

namespace slipway {

class AudioClip;
class AudioDevice;

class AudioChannel {
public:
    explicit AudioChannel(AudioDevice& device);
    AudioChannel();  // on AudioDevice::Current()
    ~AudioChannel();
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // A different clip stops the current playback (one-shots go on); the same clip changes nothing,
    // so callers may set it every frame.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return m_clip; }

    // 0 to 1; values outside are clamped.
    void SetVolume(float volume);
    float Volume() const { return m_volume; }
    // Playback speed and pitch factor, 1 is normal; below 0 is clamped to 0 (which holds the sound).
    void SetPitch(float pitch);
    float Pitch() const { return m_pitch; }
    // Silences the channel and its one-shots while they keep running; independent of the volume.
    void SetMute(bool mute);
    bool Mute() const { return m_mute; }
    void SetLoop(bool loop);
    bool Loop() const { return m_loop; }
    // A spatial channel is heard from Position(); otherwise it plays at the listener, unattenuated.
    void SetSpatial(bool spatial);
    bool Spatial() const { return m_spatial; }
    void SetPosition(glm::vec3 position);
    glm::vec3 Position() const { return m_position; }

    // Starts the clip from its beginning (restarting it if it plays). Without a clip nothing happens.
    void Play();
    // Stops the clip and this channel's one-shots; the time goes back to 0.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause continues them.
    void Pause();
    void UnPause();
    // Whether the channel's own clip is playing (one-shots are not counted, see OneShotsPlaying).
    bool IsPlaying() const { return m_state == State::Playing; }
    bool IsPaused() const { return m_state == State::Paused; }
    // Position in the clip, in seconds.
    float Time() const { return m_time; }
    void SetTime(float seconds);

    // Plays `clip` once over whatever this channel plays, at Volume() × volumeScale, following the
    // channel's pitch and mute. A null clip is logged and ignored.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    int OneShotsPlaying() const;

    AudioDevice& Device() const { return *m_device; }
    // The OpenAL source name, 0 without output; for diagnostics and tests.
    unsigned int NativeSource() const { return m_source; }

private:
    friend class AudioDevice;
    enum class State { Stopped, Playing, Paused };

    void Advance(float dt);
    void AcquireSource();
    void ReleaseSource();
    void ApplyGain();
    void ApplySpatial();
    void AttachClip();
    float EffectiveGain() const { return m_mute ? 0.0f : m_volume; }

    AudioDevice* m_device;
    std::size_t m_index = 0;  // slot in the device's channel list
    unsigned int m_source = 0;
    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_mute = false;
    bool m_loop = false;
    bool m_spatial = false;
    glm::vec3 m_position{0.0f};
    State m_state = State::Stopped;
    float m_time = 0.0f;
};

}  // namespace slipway
