#pragma once
// RGBA8 pixels on the CPU, with decoding (PNG/JPG/BMP/TGA), PNG and JPEG writing and box downscaling.
#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace slipway {

// Rows are stored bottom row first (the GL and screen convention), so At(x, y) uses the same
// coordinates as the screen.
class Image {
public:
    Image() = default;
    Image(int width, int height, glm::u8vec4 fill = {0, 0, 0, 255});

    // On failure `out` is left empty and `error` says what went wrong with which file.
    // Pictures wider or taller than this are refused before decoding (a texture is at most 1024 here).
    static constexpr int kMaxSide = 8192;
    static bool Load(const std::string& path, Image& out, std::string& error);
    static bool Decode(std::span<const unsigned char> bytes, std::string_view name, Image& out,
                       std::string& error);
    // The picture's size from its header, without decoding it; false (with `error`) like Load.
    static bool ReadSize(const std::string& path, int& width, int& height, std::string& error);
    bool WritePng(const std::string& path, std::string& error) const;
    // Opaque: alpha is dropped. Quality 1..100.
    bool WriteJpg(const std::string& path, int quality, std::string& error) const;
    // A copy at most `maxWidth` wide, each pixel the average of the block it covers; the proportions
    // are kept. A smaller image is returned as it is.
    Image Downscaled(int maxWidth) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_pixels.empty(); }
    glm::u8vec4 At(int x, int y) const;
    void Set(int x, int y, glm::u8vec4 pixel);
    void FlipRows();
    const std::uint8_t* Data() const { return m_pixels.data(); }
    std::uint8_t* Data() { return m_pixels.data(); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace slipway
