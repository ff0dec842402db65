#pragma once
// Reads RIFF/WAVE files holding 8- or 16-bit PCM, mono or stereo, into a PcmBuffer.
#include "engine/audio/PcmBuffer.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace slipway {

// Returns nothing and sets `error` to a sentence saying what is wrong (and at which byte offset,
// where that helps) when the bytes are not a WAV file this engine can play.
std::optional<PcmBuffer> DecodeWav(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace slipway
