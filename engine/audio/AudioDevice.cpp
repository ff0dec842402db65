#include "engine/audio/AudioDevice.hpp"

#include "engine/audio/AudioChannel.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/EngineContext.hpp"
#include "engine/core/Log.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace slipway {
namespace {

// The device sources play through is part of an engine context.
struct DeviceState : ContextState {
    AudioDevice* current = nullptr;
};
AudioDevice* g_open = nullptr;  // OpenAL has one current context per process

// OpenAL Soft reads its configuration once, at the first device a process opens; this is what
// that first open asked for.
std::optional<std::string> g_processDrivers;

std::string DriversAskedFor(const AudioDeviceOptions& o) {
    switch (o.backend) {
        case AudioBackend::Null:
            return "null";
        case AudioBackend::Wave:
            return "wave to " + o.wavePath;
        case AudioBackend::None:
        case AudioBackend::System:
            break;
    }
    const char* env = std::getenv("ALSOFT_DRIVERS");
    return env && *env ? env : "the default drivers";
}

const char* BackendName(AudioBackend b) {
    switch (b) {
        case AudioBackend::System:
            return "system";
        case AudioBackend::None:
            return "none";
        case AudioBackend::Null:
            return "null";
        case AudioBackend::Wave:
            return "wave";
    }
    return "?";
}

// Sets an environment variable for the duration of the device open only, so that programs this
// process starts later (the URL opener) do not inherit our audio settings.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// OpenAL is right-handed with -Z forward; the engine is left-handed with +Z forward.
void ToAl(glm::vec3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

}  // namespace

AudioDevice::AudioDevice() {
    m_channels.reserve(64);
}

AudioDevice::~AudioDevice() {
    Close();
    if (DeviceState* s = CurrentContext().Find<DeviceState>(); s && s->current == this) s->current = nullptr;
    // Channels that outlive their device move to the silent one and keep their state.
    AudioDevice& fallback = Current();
    assert(&fallback != this);
    while (!m_channels.empty()) {
        AudioChannel* c = m_channels.back();
        m_channels.pop_back();
        c->m_device = &fallback;
        fallback.Register(*c);
    }
}

AudioDevice& AudioDevice::Current() {
    // Never destroyed: channels may be torn down by other static destructors after ours would run.
    static AudioDevice* fallback = new AudioDevice();
    AudioDevice* current = CurrentContext().State<DeviceState>().current;
    return current ? *current : *fallback;
}

void AudioDevice::SetCurrent(AudioDevice* device) {
    CurrentContext().State<DeviceState>().current = device;
}

bool AudioDevice::Open(const AudioDeviceOptions& options) {
    if (m_alDevice) Close();
    if (options.backend == AudioBackend::None) {
        // OpenAL is never touched, so its once-per-process driver choice stays free for a later Open.
        m_backend = AudioBackend::None;
        return true;
    }
    if (g_open) {
        Log::Error("Audio: another audio device is already open; this one stays silent");
        return false;
    }
    if (options.backend == AudioBackend::Wave &&
        (options.wavePath.empty() || options.wavePath.find_first_of("\n\r#") != std::string::npos)) {
        Log::Error(
            "Audio: the wave backend needs a recording path without line breaks or '#', got '{}'; "
            "sound stays silent",
            options.wavePath);
        return false;
    }

    const std::string drivers = DriversAskedFor(options);
    if (g_processDrivers && *g_processDrivers != drivers) {
        Log::Error(
            "Audio: OpenAL keeps the drivers of the first device this process opened ({}); "
            "{} cannot take effect now",
            *g_processDrivers, drivers);
    }

    std::optional<ScopedEnv> driversEnv;
    std::optional<ScopedEnv> confEnv;
    std::filesystem::path confPath;
    if (options.backend == AudioBackend::Null) {
        driversEnv.emplace("ALSOFT_DRIVERS", "null");
    } else if (options.backend == AudioBackend::Wave) {
        std::error_code ec;
        confPath =
            std::filesystem::temp_directory_path(ec) / fmt::format("slipway-alsoft-{}.conf", ::getpid());
        std::ofstream out(confPath);
        out << "[general]\ndrivers=wave\n[wave]\nfile=" << options.wavePath << "\n";
        out.close();
        if (!out) {
            Log::Error(
                "Audio: cannot write the OpenAL configuration '{}' for the wave backend; sound stays silent",
                confPath.string());
            return false;
        }
        driversEnv.emplace("ALSOFT_DRIVERS", "wave");
        confEnv.emplace("ALSOFT_CONF", confPath.string());
    }

    ALCdevice* device = alcOpenDevice(options.deviceName.empty() ? nullptr : options.deviceName.c_str());
    if (!confPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(confPath, ec);
    }
    if (!g_processDrivers) g_processDrivers = drivers;
    if (!device) {
        const std::string what = options.deviceName.empty() ? "the default sound device"
                                                            : "sound device '" + options.deviceName + "'";
        if (options.backend == AudioBackend::System)
            Log::Info("Audio: {} could not be opened; the game runs without sound", what);
        else
            Log::Error("Audio: OpenAL's {} backend could not be opened; the game runs without sound",
                       BackendName(options.backend));
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Error("Audio: no OpenAL context on '{}' (ALC error {}); the game runs without sound",
                   alcGetString(device, ALC_DEVICE_SPECIFIER), alcGetError(device));
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    m_alDevice = device;
    m_alContext = context;
    m_backend = options.backend;
    g_open = this;
    Log::Info("Audio: playing through '{}' ({} backend)", alcGetString(device, ALC_DEVICE_SPECIFIER),
              BackendName(options.backend));

    ApplyListener();
    for (Voice& v : m_voices) {
        alGenSources(1, &v.source);
        if (alGetError() != AL_NO_ERROR) v.source = 0;
        if (v.clip) ApplyVoice(v);
    }
    for (AudioChannel* c : m_channels) c->AcquireSource();
    return true;
}

void AudioDevice::Close() {
    if (!m_alDevice) return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // holds. The context is released last, since the calls before it need it to be current.
    for (AudioChannel* c : m_channels) c->ReleaseSource();
    for (Voice& v : m_voices) {
        if (v.source) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
        v.source = 0;
    }
    for (AudioClip* clip : m_uploaded) {
        alDeleteBuffers(1, &clip->m_buffer);
        clip->m_buffer = 0;
        clip->m_bufferDevice = nullptr;
        clip->m_uploadFailed = false;
    }
    m_uploaded.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(m_alContext));
    alcCloseDevice(static_cast<ALCdevice*>(m_alDevice));
    m_alContext = nullptr;
    m_alDevice = nullptr;
    g_open = nullptr;
}

void AudioDevice::AdvanceTo(double unscaledTime) {
    assert(std::isfinite(unscaledTime));
    if (unscaledTime < m_now)
        m_now = unscaledTime;
    else if (unscaledTime > m_now)
        Update(float(unscaledTime - m_now));
    m_now = unscaledTime;
}

void AudioDevice::Update(float dt) {
    assert(std::isfinite(dt) && dt >= 0.0f);
    // Written as a negation so that NaN is turned away too when asserts are off.
    if (!(dt > 0.0f)) return;
    m_now += dt;
    for (AudioChannel* c : m_channels) c->Advance(dt);
    for (Voice& v : m_voices) {
        if (!v.clip || v.paused) continue;
        // The owner's current pitch is used at each step, so a pitch change alters how long a
        // running one-shot lasts and pitch 0 holds it. The owner is valid while v.clip is set,
        // because Unregister ends a channel's voices.
        v.time += dt * v.owner->Pitch();
        if (v.time >= v.clip->Length()) EndVoice(v);
    }
}

void AudioDevice::SetListenerPose(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
    // Kept in members even without an output, so that Open can apply the pose through
    // ApplyListener.
    m_listenerPosition = position;
    m_listenerForward = forward;
    m_listenerUp = up;
    ApplyListener();
}

void AudioDevice::SetListenerVolume(float volume) {
    assert(std::isfinite(volume));
    m_listenerVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    ApplyListener();
}

void AudioDevice::ApplyListener() {
    if (!m_alDevice) return;
    ALfloat p[3];
    // OpenAL takes forward and up as six floats in a row. The default forward (0, 0, 1) becomes
    // (0, 0, -1), and up is unchanged.
    ALfloat orientation[6];
    ToAl(m_listenerPosition, p);
    ToAl(m_listenerForward, orientation);
    ToAl(m_listenerUp, orientation + 3);
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, m_listenerVolume);
}

int AudioDevice::OneShotsPlaying() const {
    return int(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

void AudioDevice::Register(AudioChannel& channel) {
    channel.m_index = m_channels.size();
    m_channels.push_back(&channel);
    if (m_alDevice) channel.AcquireSource();
}

void AudioDevice::Unregister(AudioChannel& channel) {
    // Voices refer to their owner by raw pointer, so they must be ended before the channel goes
    // away.
    StopOneShots(channel);
    channel.ReleaseSource();
    assert(channel.m_index < m_channels.size() && m_channels[channel.m_index] == &channel);
    // Removes in constant time by moving the last channel into the gap: [A, B, C] without A
    // becomes [C, B], and C's m_index becomes 0. Removing the last channel works too, as it is
    // first assigned to itself. The list order is not kept.
    AudioChannel* last = m_channels.back();
    m_channels[channel.m_index] = last;
    last->m_index = channel.m_index;
    m_channels.pop_back();
}

unsigned int AudioDevice::BufferFor(AudioClip& clip) {
    if (!m_alDevice) return 0;
    if (clip.m_bufferDevice == this) return clip.m_buffer;
    if (clip.m_uploadFailed) return 0;
    assert(clip.m_bufferDevice == nullptr);
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& samples = clip.m_pcm.samples;
    if (alGetError() == AL_NO_ERROR)
        alBufferData(buffer, format, samples.data(), ALsizei(samples.size() * sizeof(samples[0])),
                     clip.Frequency());
    if (const ALenum err = alGetError(); err != AL_NO_ERROR) {
        // Remembered so a clip played every frame logs once, not sixty times a second.
        Log::Error("Audio clip '{}' could not be uploaded to OpenAL (error 0x{:X}); it plays silently",
                   clip.Name(), err);
        if (buffer) alDeleteBuffers(1, &buffer);
        clip.m_uploadFailed = true;
        return 0;
    }
    clip.m_buffer = buffer;
    clip.m_bufferDevice = this;
    m_uploaded.push_back(&clip);
    return buffer;
}

void AudioDevice::ReleaseClipBuffer(AudioClip& clip) {
    // Every source that used the clip held a reference to it and let go of the buffer first.
    if (m_alDevice && clip.m_buffer) {
        alGetError();
        alDeleteBuffers(1, &clip.m_buffer);
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("Audio clip '{}': its OpenAL buffer was still in use when the clip was freed",
                       clip.Name());
            assert(false && "an OpenAL source still held a freed clip's buffer");
        }
    }
    clip.m_buffer = 0;
    clip.m_bufferDevice = nullptr;
    m_uploaded.erase(std::remove(m_uploaded.begin(), m_uploaded.end(), &clip), m_uploaded.end());
}

void AudioDevice::StartOneShot(AudioChannel& owner, const std::shared_ptr<AudioClip>& clip,
                               float volumeScale) {
    Voice* slot = nullptr;
    for (Voice& v : m_voices) {
        if (!v.clip) {
            slot = &v;
            break;
        }
        if (!slot || v.serial < slot->serial) slot = &v;
    }
    if (slot->clip) EndVoice(*slot);
    slot->owner = &owner;
    slot->clip = clip;
    slot->time = 0.0f;
    slot->volumeScale = volumeScale;
    slot->paused = false;
    slot->serial = ++m_voiceSerial;
    ApplyVoice(*slot);
}

void AudioDevice::ApplyVoice(Voice& v) {
    if (!v.source) return;
    const ALuint buffer = BufferFor(*v.clip);
    if (!buffer) return;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, ALint(buffer));
    alSourcei(v.source, AL_LOOPING, AL_FALSE);
    alSourcef(v.source, AL_SEC_OFFSET, v.time);
    ApplyOwnerToOneShots(*v.owner);
    if (v.paused)
        alSourcePause(v.source);
    else
        alSourcePlay(v.source);
}

void AudioDevice::EndVoice(Voice& v) {
    if (v.source) {
        alSourceStop(v.source);
        // Detached before the clip is let go: the reset below may free the clip, which deletes its
        // buffer at once.
        alSourcei(v.source, AL_BUFFER, 0);
    }
    v.clip.reset();
    v.owner = nullptr;
}

void AudioDevice::StopOneShots(const AudioChannel& owner) {
    for (Voice& v : m_voices)
        if (v.clip && v.owner == &owner) EndVoice(v);
}

void AudioDevice::PauseOneShots(const AudioChannel& owner, bool paused) {
    for (Voice& v : m_voices) {
        if (!v.clip || v.owner != &owner || v.paused == paused) continue;
        v.paused = paused;
        if (!v.source) continue;
        if (paused)
            alSourcePause(v.source);
        else
            alSourcePlay(v.source);
    }
}

void AudioDevice::ApplyOwnerToOneShots(const AudioChannel& owner) {
    if (!m_alDevice) return;
    ALfloat position[3];
    ToAl(owner.m_position, position);
    for (Voice& v : m_voices) {
        if (!v.clip || v.owner != &owner || !v.source) continue;
        alSourcef(v.source, AL_GAIN, owner.EffectiveGain() * v.volumeScale);
        alSourcef(v.source, AL_PITCH, owner.m_pitch);
        alSourcei(v.source, AL_SOURCE_RELATIVE, owner.m_spatial ? AL_FALSE : AL_TRUE);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, owner.m_spatial ? 1.0f : 0.0f);
        if (owner.m_spatial)
            alSourcefv(v.source, AL_POSITION, position);
        else
            alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
}

int AudioDevice::OneShotsOf(const AudioChannel& owner) const {
    return int(std::count_if(m_voices.begin(), m_voices.end(),
                             [&](const Voice& v) { return v.clip && v.owner == &owner; }));
}

}  // namespace slipway
