#include "engine/audio/WavDecoder.hpp"

#include <fmt/format.h>

#include <bit>
#include <cstring>

namespace slipway {
namespace {

constexpr std::uint16_t kFormatPcm = 0x0001;
constexpr std::uint16_t kFormatFloat = 0x0003;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uint32_t kMaxFrequency = 384000;

std::uint16_t ReadU16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}
std::uint32_t ReadU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
bool IsTag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// Chunk ids are printed in messages; a corrupt file may hold any bytes there.
std::string PrintableTag(const std::uint8_t* p) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += (p[i] >= 32 && p[i] < 127) ? char(p[i]) : '?';
    return s;
}

struct Format {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t frequency = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
};

bool ReadFormat(const std::uint8_t* p, std::uint32_t size, std::size_t offset, Format& f,
                std::string& error) {
    if (size < 16) {
        error = fmt::format("'fmt ' chunk at byte {} is {} bytes long, expected at least 16", offset, size);
        return false;
    }
    f.tag = ReadU16(p);
    f.channels = ReadU16(p + 2);
    f.frequency = ReadU32(p + 4);
    f.blockAlign = ReadU16(p + 12);
    f.bits = ReadU16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The real format sits in the first two bytes of the sub-format GUID.
        if (size < 40) {
            error =
                fmt::format("extensible 'fmt ' chunk at byte {} is {} bytes long, expected 40", offset, size);
            return false;
        }
        f.tag = ReadU16(p + 24);
    }
    if (f.tag == kFormatFloat) {
        error = "holds floating-point samples; only 8- or 16-bit integer PCM is supported";
        return false;
    }
    if (f.tag != kFormatPcm) {
        error = fmt::format("uses compressed format 0x{:04X}; only 8- or 16-bit PCM is supported", f.tag);
        return false;
    }
    if (f.channels != 1 && f.channels != 2) {
        error = fmt::format("has {} channels; only mono and stereo are supported", f.channels);
        return false;
    }
    if (f.bits != 8 && f.bits != 16) {
        error = fmt::format("has {}-bit samples; only 8- and 16-bit are supported", f.bits);
        return false;
    }
    if (f.frequency == 0 || f.frequency > kMaxFrequency) {
        error = fmt::format("has a sample rate of {} Hz, expected 1 to {}", f.frequency, kMaxFrequency);
        return false;
    }
    const unsigned expectedAlign = f.channels * f.bits / 8u;
    if (f.blockAlign != expectedAlign) {
        error = fmt::format("has a block size of {} bytes, expected {} for {} channel(s) of {} bits",
                            f.blockAlign, expectedAlign, f.channels, f.bits);
        return false;
    }
    return true;
}

}  // namespace

std::optional<PcmBuffer> DecodeWav(std::span<const std::uint8_t> bytes, std::string& error) {
    const std::uint8_t* base = bytes.data();
    const std::size_t size = bytes.size();
    if (size < 12) {
        error = fmt::format("is {} bytes long, too short for a WAV header", size);
        return std::nullopt;
    }
    if (IsTag(base, "RIFX")) {
        error = "is a big-endian RIFX file; only little-endian RIFF WAV is supported";
        return std::nullopt;
    }
    if (!IsTag(base, "RIFF")) {
        error = "does not start with 'RIFF'; not a WAV file";
        return std::nullopt;
    }
    if (!IsTag(base + 8, "WAVE")) {
        error = fmt::format("is a RIFF file of type '{}', not 'WAVE'", PrintableTag(base + 8));
        return std::nullopt;
    }

    // The RIFF size field is often wrong in files from streaming writers, so chunks are walked
    // up to the real end of the data instead.
    Format format;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        const std::uint8_t* chunk = base + pos;
        const std::uint32_t chunkSize = ReadU32(chunk + 4);
        const std::size_t bodyOffset = pos + 8;
        const std::size_t remaining = size - bodyOffset;
        if (chunkSize > remaining) {
            if (IsTag(chunk, "data")) {
                error = fmt::format(
                    "is truncated: its 'data' chunk at byte {} declares {} bytes but only {} follow", pos,
                    chunkSize, remaining);
            } else {
                error = fmt::format("has a chunk '{}' at byte {} that declares {} bytes but only {} follow",
                                    PrintableTag(chunk), pos, chunkSize, remaining);
            }
            return std::nullopt;
        }
        if (IsTag(chunk, "fmt ") && !haveFormat) {
            if (!ReadFormat(chunk + 8, chunkSize, pos, format, error)) return std::nullopt;
            haveFormat = true;
        } else if (IsTag(chunk, "data") && !data) {
            data = chunk + 8;
            dataSize = chunkSize;
        }
        // Chunks are padded to an even length.
        pos = bodyOffset + chunkSize + (chunkSize & 1u);
    }
    if (!haveFormat) {
        error = "has no 'fmt ' chunk";
        return std::nullopt;
    }
    if (!data) {
        error = "has no 'data' chunk";
        return std::nullopt;
    }
    const std::size_t frames = dataSize / format.blockAlign;
    if (frames == 0) {
        error = "holds no samples (its 'data' chunk is empty)";
        return std::nullopt;
    }

    PcmBuffer pcm;
    pcm.channels = format.channels;
    pcm.frequency = int(format.frequency);
    const std::size_t count = frames * format.channels;
    pcm.samples.resize(count);
    if (format.bits == 8) {
        // 8-bit WAV is unsigned with its midpoint at 128.
        for (std::size_t i = 0; i < count; ++i) pcm.samples[i] = std::int16_t((int(data[i]) - 128) * 256);
    } else if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(pcm.samples.data(), data, count * sizeof(std::int16_t));  // already the samples' layout
    } else {
        for (std::size_t i = 0; i < count; ++i) pcm.samples[i] = std::int16_t(ReadU16(data + 2 * i));
    }
    return pcm;
}

}  // namespace slipway
