#include "engine/audio/AudioClip.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/OggDecoder.hpp"
#include "engine/audio/WavDecoder.hpp"
#include "engine/core/Log.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <filesystem>
#include <vector>
#include "engine/content/ContentFile.hpp"

namespace slipway {

// m_length is computed from m_pcm, not from the moved-from parameter, which relies on m_pcm being
// declared before m_length.
AudioClip::AudioClip(std::string name, PcmBuffer pcm)
    : m_name(std::move(name)), m_pcm(std::move(pcm)), m_length(float(m_pcm.Seconds())) {}

AudioClip::~AudioClip() {
    if (m_bufferDevice) m_bufferDevice->ReleaseClipBuffer(*this);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    // Regular files only, never blocking, at most ContentFile::kMaxAudioBytes; decoded straight from the
    // bytes as read.
    std::string bytes;
    std::string error;
    if (!ContentFile::Read(path, ContentFile::kMaxAudioBytes, bytes, error)) {
        Log::Error("Audio clip '{}' {}", path, error);
        return nullptr;
    }
    return FromMemory(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), path);
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::span<const std::uint8_t> bytes,
                                                 const std::string& name) {
    std::string error;
    std::optional<PcmBuffer> pcm;
    if (bytes.empty()) {
        error = "is empty";
    } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        pcm = DecodeOggVorbis(bytes, error);
    } else if (bytes.size() >= 4 &&
               (std::memcmp(bytes.data(), "RIFF", 4) == 0 || std::memcmp(bytes.data(), "RIFX", 4) == 0)) {
        pcm = DecodeWav(bytes, error);
    } else {
        error = "is neither a WAV (RIFF) nor an Ogg Vorbis file";
    }
    if (!pcm) {
        Log::Error("Audio clip '{}' {}", name, error);
        return nullptr;
    }
    return FromPcm(std::filesystem::path(name).stem().string(), std::move(*pcm));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, PcmBuffer pcm) {
    if (pcm.channels != 1 && pcm.channels != 2) {
        Log::Error("Audio clip '{}' has {} channels; only mono and stereo are supported", name, pcm.channels);
        return nullptr;
    }
    if (pcm.frequency <= 0) {
        Log::Error("Audio clip '{}' has a sample rate of {} Hz", name, pcm.frequency);
        return nullptr;
    }
    if (pcm.Frames() == 0) {
        Log::Error("Audio clip '{}' holds no samples", name);
        return nullptr;
    }
    // Leftover samples of an incomplete last frame would shift the channels on upload.
    pcm.samples.resize(pcm.Frames() * std::size_t(pcm.channels));
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

}  // namespace slipway
