#include "engine/audio/OggDecoder.hpp"

#include <fmt/format.h>

#include <climits>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace slipway {
namespace {

const char* VorbisErrorText(int code) {
    switch (code) {
        case VORBIS_outofmem:
            return "out of memory";
        case VORBIS_feature_not_supported:
            return "uses a Vorbis feature the decoder does not support (floor 0)";
        case VORBIS_too_many_channels:
            return "has too many channels";
        case VORBIS_unexpected_eof:
            return "ends unexpectedly (truncated file?)";
        case VORBIS_invalid_setup:
            return "has an invalid Vorbis setup header";
        case VORBIS_invalid_stream:
            return "has an invalid Vorbis stream";
        case VORBIS_missing_capture_pattern:
            return "is not an Ogg stream (no 'OggS' page)";
        case VORBIS_invalid_stream_structure_version:
            return "has an unknown Ogg page version";
        case VORBIS_continued_packet_flag_invalid:
            return "has a broken Ogg page sequence";
        case VORBIS_incorrect_stream_serial_number:
            return "mixes Ogg streams";
        case VORBIS_invalid_first_page:
            return "does not start with a Vorbis stream";
        case VORBIS_bad_packet_type:
            return "has a malformed Vorbis header packet";
        case VORBIS_cant_find_last_page:
            return "has no final Ogg page";
        case VORBIS_ogg_skeleton_not_supported:
            return "holds an Ogg skeleton stream, which is not supported";
        default:
            return "could not be decoded";
    }
}

}  // namespace

std::optional<PcmBuffer> DecodeOggVorbis(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() > std::size_t(INT_MAX)) {
        error = fmt::format("is {} bytes long, too large to decode", bytes.size());
        return std::nullopt;
    }
    int code = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &code, nullptr);
    if (!v) {
        error = fmt::format("{} (Vorbis error {})", VorbisErrorText(code), code);
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels != 1 && info.channels != 2) {
        error = fmt::format("has {} channels; only mono and stereo are supported", info.channels);
        stb_vorbis_close(v);
        return std::nullopt;
    }
    if (info.sample_rate == 0) {
        error = "declares a sample rate of 0 Hz";
        stb_vorbis_close(v);
        return std::nullopt;
    }

    PcmBuffer pcm;
    pcm.channels = info.channels;
    pcm.frequency = int(info.sample_rate);
    // The declared length is only a hint: a corrupt last page must not make us reserve gigabytes.
    const unsigned declared = stb_vorbis_stream_length_in_samples(v);
    if (declared > 0 && std::size_t(declared) * info.channels <= bytes.size() * 64)
        pcm.samples.reserve(std::size_t(declared) * info.channels);
    constexpr int kChunkFrames = 4096;
    short chunk[kChunkFrames * 2];
    for (;;) {
        const int frames =
            stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk, kChunkFrames * info.channels);
        if (frames <= 0) break;
        pcm.samples.insert(pcm.samples.end(), chunk, chunk + std::size_t(frames) * info.channels);
    }
    stb_vorbis_close(v);
    if (pcm.samples.empty()) {
        error = "holds no audio";
        return std::nullopt;
    }
    return pcm;
}

}  // namespace slipway
