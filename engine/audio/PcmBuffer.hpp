#pragma once
// Decoded sound: interleaved signed 16-bit samples, the form every clip is kept in and uploaded from.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace slipway {

struct PcmBuffer {
    int channels = 0;   // 1 (mono) or 2 (stereo, left first)
    int frequency = 0;  // sample frames per second
    std::vector<std::int16_t> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
    double Seconds() const { return frequency > 0 ? double(Frames()) / double(frequency) : 0.0; }
};

}  // namespace slipway
