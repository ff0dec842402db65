#pragma once
// Reads Ogg Vorbis files (mono or stereo) into a PcmBuffer, through stb_vorbis.
#include "engine/audio/PcmBuffer.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace slipway {

// Returns nothing and sets `error` to a sentence saying what is wrong when the bytes cannot be decoded.
std::optional<PcmBuffer> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace slipway
