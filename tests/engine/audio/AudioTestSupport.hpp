#pragma once
// Helpers shared by the audio tests: building WAV bytes by hand, synthetic tones, pitch estimates.
#include "engine/audio/PcmBuffer.hpp"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace slipway::test {

// Assembles a RIFF/WAVE file chunk by chunk, so tests can also write broken ones.
class WavBuilder {
public:
    // The size field holds the body's own length. An odd body is followed by a zero byte that the
    // size leaves out, as RIFF wants chunks on even offsets: 3 bytes of body give 4 + 4 + 3 + 1 =
    // 12 bytes and a size of 3.
    WavBuilder& Chunk(const std::string& tag, const std::vector<std::uint8_t>& body) {
        m_body.insert(m_body.end(), tag.begin(), tag.end());
        PutU32(m_body, std::uint32_t(body.size()));
        m_body.insert(m_body.end(), body.begin(), body.end());
        if (body.size() & 1u) m_body.push_back(0);
        return *this;
    }
    // A negative blockAlign means "derive it": 2 channels of 16 bits give 4. Zero or more is
    // written as given and also feeds the byte rate, so a test can state an alignment that
    // contradicts the other fields.
    WavBuilder& Fmt(int formatTag, int channels, int rate, int bits, int blockAlign = -1) {
        std::vector<std::uint8_t> f;
        const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
        PutU16(f, std::uint16_t(formatTag));
        PutU16(f, std::uint16_t(channels));
        PutU32(f, std::uint32_t(rate));
        PutU32(f, std::uint32_t(rate * align));
        PutU16(f, std::uint16_t(align));
        PutU16(f, std::uint16_t(bits));
        return Chunk("fmt ", f);
    }
    // WAVE_FORMAT_EXTENSIBLE with the given sub-format (1 PCM, 3 float).
    WavBuilder& FmtExtensible(int subFormat, int channels, int rate, int bits) {
        std::vector<std::uint8_t> f;
        const int align = channels * bits / 8;
        PutU16(f, 0xFFFE);
        PutU16(f, std::uint16_t(channels));
        PutU32(f, std::uint32_t(rate));
        PutU32(f, std::uint32_t(rate * align));
        PutU16(f, std::uint16_t(align));
        PutU16(f, std::uint16_t(bits));
        // Counts the bytes still to come in the chunk: 2 for the bits, 4 for the speaker mask, 2 +
        // 14 for the sub-format.
        PutU16(f, 22);
        PutU16(f, std::uint16_t(bits));
        PutU32(f, channels == 2 ? 3u : 4u);
        static const std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                   0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        PutU16(f, std::uint16_t(subFormat));
        f.insert(f.end(), kGuidTail, kGuidTail + 14);
        return Chunk("fmt ", f);
    }
    // The cast to unsigned keeps the bit pattern, so -2 becomes 0xFFFE and is stored as FE FF.
    WavBuilder& Data16(const std::vector<std::int16_t>& samples) {
        std::vector<std::uint8_t> d;
        for (std::int16_t s : samples) PutU16(d, std::uint16_t(s));
        return Chunk("data", d);
    }
    WavBuilder& Data8(const std::vector<std::uint8_t>& samples) { return Chunk("data", samples); }

    std::vector<std::uint8_t> Bytes(const std::string& riff = "RIFF",
                                    const std::string& wave = "WAVE") const {
        std::vector<std::uint8_t> out(riff.begin(), riff.end());
        PutU32(out, std::uint32_t(m_body.size() + 4));
        out.insert(out.end(), wave.begin(), wave.end());
        out.insert(out.end(), m_body.begin(), m_body.end());
        return out;
    }

    static void PutU16(std::vector<std::uint8_t>& v, std::uint16_t x) {
        v.push_back(std::uint8_t(x & 0xFF));
        v.push_back(std::uint8_t(x >> 8));
    }
    static void PutU32(std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t((x >> (8 * i)) & 0xFF));
    }

private:
    std::vector<std::uint8_t> m_body;
};

inline PcmBuffer Sine(double hz, double seconds, int rate = 22050, double amplitude = 0.5) {
    PcmBuffer pcm;
    pcm.channels = 1;
    pcm.frequency = rate;
    const auto frames = std::size_t(std::lround(seconds * rate));
    for (std::size_t i = 0; i < frames; ++i)
        pcm.samples.push_back(
            std::int16_t(std::lround(32767.0 * amplitude * std::sin(2.0 * M_PI * hz * double(i) / rate))));
    return pcm;
}

// Frequency of a steady tone on one channel, from its upward zero crossings.
template <typename Sample>
double EstimateHz(const std::vector<Sample>& samples, int channels, int channel, int rate,
                  std::size_t begin = 0, std::size_t end = SIZE_MAX) {
    const std::size_t frames = samples.size() / std::size_t(channels);
    end = std::min(end, frames);
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        const auto a = samples[(i - 1) * channels + channel];
        const auto b = samples[i * channels + channel];
        if (a < 0 && b >= 0) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return double(crossings - 1) * rate / double(last - first);
}

}  // namespace slipway::test
