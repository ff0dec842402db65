#pragma once
// Writes 16-bit PCM WAV files: the format the engine plays and the generator ships.
#include "Synth.hpp"

#include <string>

namespace slipway::soundgen {

// `channels` interleaved buffers of equal length (one for mono); samples are clipped to ±1.
bool WriteWav16(const std::string& path, const std::vector<Buffer>& channels, std::string& error);

}  // namespace slipway::soundgen
