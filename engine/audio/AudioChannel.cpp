#include "engine/audio/AudioChannel.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Log.hpp"

#include <AL/al.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace slipway {

AudioChannel::AudioChannel(AudioDevice& device) : m_device(&device) {
    m_device->Register(*this);
}

AudioChannel::AudioChannel() : AudioChannel(AudioDevice::Current()) {}

AudioChannel::~AudioChannel() {
    m_device->Unregister(*this);
}

void AudioChannel::AcquireSource() {
    if (m_source) return;
    alGetError();
    alGenSources(1, &m_source);
    if (alGetError() != AL_NO_ERROR) {
        m_source = 0;
        Log::Error("Audio: OpenAL has no free source for another audio channel; this one stays silent");
        return;
    }
    ApplyGain();
    ApplySpatial();
    alSourcei(m_source, AL_LOOPING, m_loop ? AL_TRUE : AL_FALSE);
    AttachClip();
    // A channel that was already running when the output appeared joins in where its clock is.
    if (m_state != State::Stopped && m_clip) {
        alSourcef(m_source, AL_SEC_OFFSET, m_time);
        if (m_state == State::Playing)
            alSourcePlay(m_source);
        else
            alSourcePause(m_source);
    }
}

void AudioChannel::ReleaseSource() {
    if (!m_source) return;
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    alDeleteSources(1, &m_source);
    m_source = 0;
}

void AudioChannel::AttachClip() {
    if (!m_source) return;
    const ALuint buffer = m_clip ? m_device->BufferFor(*m_clip) : 0;
    alSourcei(m_source, AL_BUFFER, ALint(buffer));
}

void AudioChannel::ApplyGain() {
    if (m_source) alSourcef(m_source, AL_GAIN, EffectiveGain());
}

void AudioChannel::ApplySpatial() {
    if (!m_source) return;
    alSourcei(m_source, AL_SOURCE_RELATIVE, m_spatial ? AL_FALSE : AL_TRUE);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, m_spatial ? 1.0f : 0.0f);
    if (m_spatial)
        alSource3f(m_source, AL_POSITION, m_position.x, m_position.y, -m_position.z);
    else
        alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

void AudioChannel::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip) return;
    // OpenAL refuses a new buffer on a playing source, and the old clip's buffer can only be
    // deleted (when this was its last user) once no source holds it.
    if (m_source) {
        alSourceStop(m_source);
        alSourcei(m_source, AL_BUFFER, 0);
    }
    m_state = State::Stopped;
    m_time = 0.0f;
    m_clip = std::move(clip);
    AttachClip();
}

void AudioChannel::SetVolume(float volume) {
    assert(std::isfinite(volume));
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    ApplyGain();
    m_device->ApplyOwnerToOneShots(*this);
}

void AudioChannel::SetPitch(float pitch) {
    assert(std::isfinite(pitch));
    m_pitch = std::isfinite(pitch) ? std::max(pitch, 0.0f) : 1.0f;
    if (m_source) alSourcef(m_source, AL_PITCH, m_pitch);
    m_device->ApplyOwnerToOneShots(*this);
}

void AudioChannel::SetMute(bool mute) {
    m_mute = mute;
    ApplyGain();
    m_device->ApplyOwnerToOneShots(*this);
}

void AudioChannel::SetLoop(bool loop) {
    m_loop = loop;
    if (m_source) alSourcei(m_source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioChannel::SetSpatial(bool spatial) {
    m_spatial = spatial;
    ApplySpatial();
    m_device->ApplyOwnerToOneShots(*this);
}

void AudioChannel::SetPosition(glm::vec3 position) {
    m_position = position;
    ApplySpatial();
    m_device->ApplyOwnerToOneShots(*this);
}

void AudioChannel::Play() {
    // Together with SetClip, which resets to Stopped, this guarantees that a Playing channel has a
    // clip; Advance dereferences m_clip without checking.
    if (!m_clip) return;
    m_state = State::Playing;
    m_time = 0.0f;
    if (!m_source) return;
    alSourceRewind(m_source);
    alSourcePlay(m_source);
}

void AudioChannel::Stop() {
    m_device->StopOneShots(*this);
    m_state = State::Stopped;
    m_time = 0.0f;
    if (m_source) alSourceStop(m_source);
}

void AudioChannel::Pause() {
    // Comes before the state check because one-shots can be running while the channel's own clip
    // is stopped.
    m_device->PauseOneShots(*this, true);
    if (m_state != State::Playing) return;
    m_state = State::Paused;
    if (m_source) alSourcePause(m_source);
}

void AudioChannel::UnPause() {
    m_device->PauseOneShots(*this, false);
    if (m_state != State::Paused) return;
    m_state = State::Playing;
    if (m_source) alSourcePlay(m_source);
}

void AudioChannel::SetTime(float seconds) {
    assert(std::isfinite(seconds));
    if (!m_clip || !std::isfinite(seconds)) return;
    m_time = std::clamp(seconds, 0.0f, m_clip->Length());
    // The end counts as the beginning: with a clip of 2 s, SetTime(5) clamps to 2 and then becomes
    // 0. The play state is unchanged.
    if (m_time >= m_clip->Length()) m_time = 0.0f;
    if (m_source) alSourcef(m_source, AL_SEC_OFFSET, m_time);
}

void AudioChannel::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Error("Audio: a one-shot was asked for without a clip; nothing plays");
        return;
    }
    assert(std::isfinite(volumeScale));
    m_device->StartOneShot(*this, clip, std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f);
}

int AudioChannel::OneShotsPlaying() const {
    return m_device->OneShotsOf(*this);
}

void AudioChannel::Advance(float dt) {
    if (m_state != State::Playing) return;
    m_time += dt * m_pitch;
    const float length = m_clip->Length();
    if (m_time < length) return;
    if (m_loop) {
        // Keeps the overshoot so loops do not drift: at 1.9 s of a 2 s clip, dt 0.2 at pitch 1.5
        // gives 2.2, which wraps to 0.2. fmod also covers a step longer than the whole clip.
        m_time = std::fmod(m_time, length);
        return;
    }
    // OpenAL has stopped by itself at about the same moment; stopping it here keeps both in step
    // when frames and the mixer disagree by a few milliseconds.
    m_state = State::Stopped;
    m_time = 0.0f;
    if (m_source) alSourceStop(m_source);
}

}  // namespace slipway
