#pragma once
// A sound loaded into memory (from WAV or Ogg Vorbis), shared by every source that plays it and
// uploaded to an OpenAL buffer the first time it plays on an open device.
#include "engine/audio/PcmBuffer.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace slipway {

class AudioDevice;

class AudioClip {
public:
    // Scene fields of type Asset<AudioClip> load through the loader registered under this name.
    static constexpr const char* kAssetType = "AudioClip";

    // Loads a .wav or .ogg file, recognised by its contents. On failure logs one error naming the
    // file and the problem, and returns null; the caller plays nothing in its place.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // The same from bytes already in memory; `name` stands for the file in messages and in Name().
    static std::shared_ptr<AudioClip> FromMemory(std::span<const std::uint8_t> bytes,
                                                 const std::string& name);
    // Wraps decoded or synthesised samples. Returns null (with a logged error) for an empty buffer
    // or one with an unsupported channel count or rate.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, PcmBuffer pcm);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file name without folder and extension.
    const std::string& Name() const { return m_name; }
    // Length in seconds at normal pitch.
    float Length() const { return m_length; }
    int Channels() const { return m_pcm.channels; }
    int Frequency() const { return m_pcm.frequency; }
    std::size_t Frames() const { return m_pcm.Frames(); }
    const PcmBuffer& Pcm() const { return m_pcm; }

private:
    friend class AudioDevice;
    AudioClip(std::string name, PcmBuffer pcm);

    std::string m_name;
    PcmBuffer m_pcm;
    float m_length = 0.0f;
    // Set by the device that uploaded the clip; cleared when that device closes.
    AudioDevice* m_bufferDevice = nullptr;
    unsigned int m_buffer = 0;
    bool m_uploadFailed = false;
};

}  // namespace slipway
