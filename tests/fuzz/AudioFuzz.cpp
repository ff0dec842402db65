// libFuzzer target: any bytes as a WAV or Ogg Vorbis file decode or are refused, never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/OggDecoder.hpp"
#include "engine/audio/WavDecoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace slipway;
    std::string error;
    const std::span<const std::uint8_t> bytes(data, size);
    (void)DecodeWav(bytes, error);
    (void)DecodeOggVorbis(bytes, error);
    return 0;
}
