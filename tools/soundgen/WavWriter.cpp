#include "WavWriter.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace slipway::soundgen {
namespace {
void Put16(std::vector<unsigned char>& v, unsigned x) {
    v.push_back((unsigned char)(x & 0xFF));
    v.push_back((unsigned char)((x >> 8) & 0xFF));
}
void Put32(std::vector<unsigned char>& v, unsigned long x) {
    for (int i = 0; i < 4; ++i) v.push_back((unsigned char)((x >> (8 * i)) & 0xFF));
}
void PutTag(std::vector<unsigned char>& v, const char* tag) {
    v.insert(v.end(), tag, tag + 4);
}
}  // namespace

bool WriteWav16(const std::string& path, const std::vector<Buffer>& channels, std::string& error) {
    // Needs at least one channel; the first sets the frame count.
    const std::size_t frames = channels.front().size();
    const unsigned count = unsigned(channels.size());
    const unsigned long dataBytes = (unsigned long)(frames * count * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the 44-byte header.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, count);
    Put32(out, kRate);
    Put32(out, (unsigned long)kRate * count * 2);
    Put16(out, count * 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::size_t i = 0; i < frames; ++i) {
        for (const Buffer& ch : channels) {
            const double v = std::clamp(double(ch[i]), -1.0, 1.0);
            // Scaling by 32767 keeps both extremes in range: -1.0 becomes -32767, stored as bytes
            // 01 80.
            Put16(out, unsigned(std::uint16_t(std::int16_t(std::lround(v * 32767.0)))));
        }
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose comes first so the file is closed even after a short write; its result counts because
    // it flushes buffered data.
    if (std::fclose(f) != 0 || !ok) {
        error = "write failed";
        return false;
    }
    return true;
}

}  // namespace slipway::soundgen
