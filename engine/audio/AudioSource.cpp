#include "engine/audio/AudioSource.hpp"

#include "engine/audio/AudioChannel.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"

#include <algorithm>
#include <cmath>

namespace slipway {

// Defined here because destroying the unique_ptr needs the full AudioChannel type, which the
// header only declares.
AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::Reflect(ComponentBuilder<AudioSource>& b) {
    b.Field<&AudioSource::m_clip>("clip");
    b.Field<&AudioSource::m_volume>("volume");
    b.Field<&AudioSource::m_pitch>("pitch");
    b.Field<&AudioSource::m_mute>("mute");
    b.Field<&AudioSource::m_loop>("loop");
    b.Field<&AudioSource::m_playOnAwake>("playOnAwake");
    SLIPWAY_METHOD(b, Play);
    SLIPWAY_METHOD(b, Stop);
    SLIPWAY_METHOD(b, Pause);
    SLIPWAY_METHOD(b, UnPause);
}

void AudioSource::Sync() const {
    if (m_channel) m_channel->Device().AdvanceTo(Time::unscaledTime());
}

bool AudioSource::CanPlay() const {
    return m_channel && IsActiveAndEnabled();
}

void AudioSource::Awake() {
    m_channel = std::make_unique<AudioChannel>();
    Sync();
    // Content wrote the fields directly; from here on every change goes through the channel too.
    if (!std::isfinite(m_volume) || !std::isfinite(m_pitch)) {
        Log::Error("AudioSource on '{}': volume {} / pitch {} is not a number; using 1", GetObject().name(),
                   m_volume, m_pitch);
        if (!std::isfinite(m_volume)) m_volume = 1.0f;
        if (!std::isfinite(m_pitch)) m_pitch = 1.0f;
    }
    m_channel->SetClip(m_clip.value);
    SetVolume(m_volume);
    SetPitch(m_pitch);
    m_channel->SetMute(m_mute);
    m_channel->SetLoop(m_loop);
}

void AudioSource::OnEnable() {
    // Runs on each enable, not just the first, so a source switched off and on again starts its
    // clip over.
    if (m_playOnAwake && m_clip) Play();
}

void AudioSource::OnDisable() {
    if (!m_channel) return;
    Sync();
    m_channel->Stop();
}

void AudioSource::OnDestroy() {
    m_channel.reset();
}

void AudioSource::SetClip(const Asset<AudioClip>& clip) {
    Sync();
    m_clip = clip;
    if (m_channel) m_channel->SetClip(m_clip.value);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    Asset<AudioClip> asset;
    // The path is kept only for the same clip object; another clip gets an empty one, so the field
    // does not name the wrong file. The comparison has to come before the move below empties clip.
    asset.path = m_clip.value == clip ? m_clip.path : std::string();
    asset.value = std::move(clip);
    SetClip(asset);
}

void AudioSource::SetVolume(float volume) {
    Sync();
    // 1.5 becomes 1 and -0.2 becomes 0. NaN needs its own test because std::clamp would pass it
    // through.
    m_volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (m_channel) m_channel->SetVolume(m_volume);
}

void AudioSource::SetPitch(float pitch) {
    Sync();
    // There is no upper limit: 3 stays 3, -2 becomes 0, and infinity or NaN becomes 1.
    m_pitch = std::isfinite(pitch) ? std::max(pitch, 0.0f) : 1.0f;
    if (m_channel) m_channel->SetPitch(m_pitch);
}

void AudioSource::SetMute(bool mute) {
    Sync();
    m_mute = mute;
    if (m_channel) m_channel->SetMute(mute);
}

void AudioSource::SetLoop(bool loop) {
    Sync();
    m_loop = loop;
    if (m_channel) m_channel->SetLoop(loop);
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    Sync();
    m_channel->Play();
}

void AudioSource::Stop() {
    if (!m_channel) return;
    Sync();
    m_channel->Stop();
}

void AudioSource::Pause() {
    if (!m_channel) return;
    Sync();
    m_channel->Pause();
}

void AudioSource::UnPause() {
    if (!CanPlay()) return;
    Sync();
    m_channel->UnPause();
}

bool AudioSource::isPlaying() const {
    Sync();
    return m_channel && m_channel->IsPlaying();
}

int AudioSource::oneShotsPlaying() const {
    Sync();
    return m_channel ? m_channel->OneShotsPlaying() : 0;
}

float AudioSource::time() const {
    Sync();
    return m_channel ? m_channel->Time() : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!m_channel) return;
    Sync();
    m_channel->SetTime(seconds);
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& clip, float volumeScale) {
    PlayOneShot(clip.value, volumeScale);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    // Tested before the clip, so a disabled source given a null clip returns without logging an
    // error.
    if (!CanPlay()) return;
    Sync();
    if (!clip) {
        Log::Error("AudioSource on '{}': PlayOneShot without a clip; nothing plays", GetObject().name());
        return;
    }
    m_channel->PlayOneShot(clip, volumeScale);
}

}  // namespace slipway
