#include "engine/render/Image.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include <cassert>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include "engine/content/ContentFile.hpp"

namespace slipway {

Image::Image(int width, int height, glm::u8vec4 fill)
    : m_width(width),
      m_height(height),
      m_pixels(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)) * 4) {
    assert(width >= 0 && height >= 0);
    for (std::size_t i = 0; i < m_pixels.size(); i += 4) std::memcpy(&m_pixels[i], &fill, 4);
}

bool Image::Load(const std::string& path, Image& out, std::string& error) {
    out = Image();
    std::string bytes, why;
    if (!ContentFile::Read(path, ContentFile::kMaxImageBytes, bytes, why)) {
        error = path + ": " + why;
        return false;
    }
    return Decode(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), path, out,
                  error);
}

bool Image::ReadSize(const std::string& path, int& width, int& height, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": no such file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    // Headers sit at the start of the file: a PNG's size is in its first 33 bytes, so a small read answers
    // for most pictures (a big zeroed buffer per texture was a tenth of the game's start). A JPEG's size
    // may follow a long metadata block: when the first bytes do not tell, up to 256 KiB are read.
    constexpr size_t kFirst = 4096, kMost = 256 * 1024;
    std::unique_ptr<unsigned char[]> head(new unsigned char[kFirst]);  // not zeroed: only read bytes are used
    file.read(reinterpret_cast<char*>(head.get()), std::streamsize(kFirst));
    size_t got = size_t(file.gcount());
    if (got == 0) {
        error = path + ": file is empty";
        return false;
    }
    int channels = 0;
    bool known = stbi_info_from_memory(head.get(), int(got), &width, &height, &channels) != 0;
    if (!known && got == kFirst) {
        std::unique_ptr<unsigned char[]> more(new unsigned char[kMost]);
        std::memcpy(more.get(), head.get(), got);
        file.read(reinterpret_cast<char*>(more.get() + got), std::streamsize(kMost - got));
        got += size_t(file.gcount());
        head = std::move(more);
        known = stbi_info_from_memory(head.get(), int(got), &width, &height, &channels) != 0;
    }
    if (!known || width <= 0 || height <= 0) {
        const char* reason = stbi_failure_reason();
        error = path + ": not a readable image (" + (reason ? reason : "unknown format") + ")";
        return false;
    }
    if (width > kMaxSide || height > kMaxSide) {
        error = fmt::format("{}: the image is {}x{} pixels, more than the {}x{} allowed", path, width, height,
                            kMaxSide, kMaxSide);
        return false;
    }
    return true;
}

bool Image::Decode(std::span<const unsigned char> bytes, std::string_view name, Image& out,
                   std::string& error) {
    out = Image();
    if (bytes.empty()) {
        error = std::string(name) + ": file is empty";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The header's size is checked before decoding: a few bytes may claim a picture of gigabytes.
    if (bytes.size() > size_t(INT_MAX)) {
        error = std::string(name) + ": file is too large for an image";
        return false;
    }
    // A PNG chunk whose length runs past the end of the file makes stb_image reserve that much memory
    // (gigabytes from a few bytes) before it finds the data missing: refuse it first.
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) {
        size_t at = 8;
        while (at + 12 <= bytes.size()) {
            const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                                    uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
            if (length > bytes.size() - at - 12) {
                error = fmt::format("{}: a PNG chunk at byte {} claims {} bytes, more than the file holds",
                                    name, at, length);
                return false;
            }
            const bool end = std::memcmp(&bytes[at + 4], "IEND", 4) == 0;
            at += 12 + size_t(length);
            if (end) break;
        }
    }
    if (stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) &&
        (w > kMaxSide || h > kMaxSide)) {
        error = fmt::format("{}: the image is {}x{} pixels, more than the {}x{} allowed", name, w, h,
                            kMaxSide, kMaxSide);
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        error = std::string(name) + ": not a readable image (" + (reason ? reason : "unknown format") + ")";
        return false;
    }
    out.m_width = w;
    out.m_height = h;
    out.m_pixels.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    out.FlipRows();  // files store the top row first
    return true;
}

bool Image::WritePng(const std::string& path, std::string& error) const {
    if (Empty()) {
        error = path + ": nothing to write, the image is empty";
        return false;
    }
    // Point at the top row and walk downwards with a negative stride, as PNG stores top row first.
    const int stride = m_width * 4;
    // For 4 by 3 pixels the stride is 16 and the top row starts at byte 32; the writer then steps
    // back to 16 and 0.
    const std::uint8_t* top = m_pixels.data() + std::size_t(m_height - 1) * std::size_t(stride);
    if (!stbi_write_png(path.c_str(), m_width, m_height, 4, top, -stride)) {
        error = path + ": PNG could not be written (is the folder there and writable?)";
        return false;
    }
    return true;
}

bool Image::WriteJpg(const std::string& path, int quality, std::string& error) const {
    if (Empty()) {
        error = path + ": nothing to write, the image is empty";
        return false;
    }
    // JPEG has no alpha and stb's writer takes rows top first: repack once.
    std::vector<std::uint8_t> rgb(std::size_t(m_width) * std::size_t(m_height) * 3);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const glm::u8vec4 p = At(x, m_height - 1 - y);
            std::uint8_t* out = &rgb[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 3];
            out[0] = p.r;
            out[1] = p.g;
            out[2] = p.b;
        }
    if (!stbi_write_jpg(path.c_str(), m_width, m_height, 3, rgb.data(), std::clamp(quality, 1, 100))) {
        error = path + ": JPEG could not be written (is the folder there and writable?)";
        return false;
    }
    return true;
}

Image Image::Downscaled(int maxWidth) const {
    if (Empty() || maxWidth <= 0 || m_width <= maxWidth) return *this;
    const int w = maxWidth, h = std::max(1, int(std::lround(double(m_height) * w / m_width)));
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = x * m_width / w, x1 = std::max(x0 + 1, (x + 1) * m_width / w);
            const int y0 = y * m_height / h, y1 = std::max(y0 + 1, (y + 1) * m_height / h);
            glm::uvec4 sum(0);
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) sum += glm::uvec4(At(sx, sy));
            out.Set(x, y, glm::u8vec4(sum / unsigned((x1 - x0) * (y1 - y0))));
        }
    return out;
}

glm::u8vec4 Image::At(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < m_width && y < m_height);
    const std::uint8_t* p = &m_pixels[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, glm::u8vec4 pixel) {
    assert(x >= 0 && y >= 0 && x < m_width && y < m_height);
    std::memcpy(&m_pixels[(std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4], &pixel, 4);
}

void Image::FlipRows() {
    const std::size_t stride = std::size_t(m_width) * 4;
    // Stops at the middle, since going on would swap the rows back. With 5 rows, 0 trades with 4
    // and 1 with 3, while row 2 stays.
    for (int y = 0; y < m_height / 2; ++y)
        std::swap_ranges(m_pixels.begin() + std::ptrdiff_t(std::size_t(y) * stride),
                         m_pixels.begin() + std::ptrdiff_t(std::size_t(y + 1) * stride),
                         m_pixels.begin() + std::ptrdiff_t(std::size_t(m_height - 1 - y) * stride));
}

}  // namespace slipway
