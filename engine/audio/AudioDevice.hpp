#pragma once
// The sound output (an OpenAL Soft device and context) and the clock that keeps every audio
// channel's play state right, with or without an output: one per process, advanced by the frame loop.
// The clock is the device's own (play, pause, stop, position, looping, clip length), never OpenAL's,
// so a device with no output at all behaves to the game exactly as one that sounds.
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace slipway {

class AudioChannel;
class AudioClip;

enum class AudioBackend {
    System,  // the platform's sound server or card
    None,    // no output and no OpenAL at all: only the device's clock runs (fast headless runs)
    Null,    // OpenAL Soft's silent mixer: real OpenAL sources, no output (tests of the OpenAL side)
    Wave,    // OpenAL Soft mixes into a WAV file in real time (recorded tests)
};

struct AudioDeviceOptions {
    AudioBackend backend = AudioBackend::System;
    std::string wavePath;    // the recording, for AudioBackend::Wave
    std::string deviceName;  // a specific System device; empty picks the default
};

class AudioDevice {
public:
    // One-shot voices shared by every channel; a new one-shot beyond this replaces the oldest.
    static constexpr int kOneShotVoices = 16;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the sound output. Returns false when none could be opened (one line is logged); the
    // device then goes on silently and every channel still reports correct play state.
    // AudioBackend::None opens nothing, costs nothing (no mixer thread) and always succeeds.
    // OpenAL Soft picks its backend once per process, so a later Open asking for another backend
    // logs an error and gets the first one. Channels that already exist start sounding at once.
    bool Open(const AudioDeviceOptions& options = {});
    void Close();
    bool HasOutput() const { return m_alDevice != nullptr; }
    AudioBackend Backend() const { return m_backend; }

    // Advances every channel and one-shot by real (unscaled) seconds: clips that reach their end
    // stop, looping ones wrap. The frame loop calls this once per frame; it does not allocate.
    void Update(float unscaledDt);
    // The same, to an absolute unscaled time: calling it again with the same time does nothing, so
    // several callers may keep the clock in step within one frame. A time earlier than Now() (a
    // clock that was reset) only moves Now() back.
    void AdvanceTo(double unscaledTime);
    double Now() const { return m_now; }

    // The ear, in world space (left-handed, Y up, Z forward).
    void SetListenerPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up);
    glm::vec3 ListenerPosition() const { return m_listenerPosition; }
    glm::vec3 ListenerForward() const { return m_listenerForward; }
    glm::vec3 ListenerUp() const { return m_listenerUp; }
    // Master volume, 0 to 1.
    void SetListenerVolume(float volume);
    float ListenerVolume() const { return m_listenerVolume; }

    int OneShotsPlaying() const;

    // The device new channels attach to. Until the frame loop sets one this is a silent device
    // that is never opened, so code that makes channels always has somewhere to put them.
    static AudioDevice& Current();
    static void SetCurrent(AudioDevice* device);

private:
    friend class AudioChannel;
    friend class AudioClip;

    struct Voice {
        AudioChannel* owner = nullptr;
        std::shared_ptr<AudioClip> clip;
        float time = 0.0f;
        float volumeScale = 1.0f;
        bool paused = false;
        std::uint64_t serial = 0;
        unsigned int source = 0;
    };

    void Register(AudioChannel& channel);
    void Unregister(AudioChannel& channel);
    // The AL buffer holding the clip, uploading it on first use; 0 without output or on failure.
    unsigned int BufferFor(AudioClip& clip);
    void ReleaseClipBuffer(AudioClip& clip);

    void StartOneShot(AudioChannel& owner, const std::shared_ptr<AudioClip>& clip, float volumeScale);
    void StopOneShots(const AudioChannel& owner);
    void PauseOneShots(const AudioChannel& owner, bool paused);
    void ApplyOwnerToOneShots(const AudioChannel& owner);
    int OneShotsOf(const AudioChannel& owner) const;
    void ApplyVoice(Voice& voice);
    void EndVoice(Voice& voice);
    void ApplyListener();

    void* m_alDevice = nullptr;
    void* m_alContext = nullptr;
    AudioBackend m_backend = AudioBackend::System;
    std::vector<AudioChannel*> m_channels;
    std::vector<AudioClip*> m_uploaded;
    std::array<Voice, kOneShotVoices> m_voices;
    std::uint64_t m_voiceSerial = 0;
    glm::vec3 m_listenerPosition{0.0f};
    glm::vec3 m_listenerForward{0.0f, 0.0f, 1.0f};
    glm::vec3 m_listenerUp{0.0f, 1.0f, 0.0f};
    float m_listenerVolume = 1.0f;
    double m_now = 0.0;
};

}  // namespace slipway
