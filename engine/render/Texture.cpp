#include "engine/render/Texture.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/GpuContext.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace slipway {
namespace {
std::atomic<int> g_maxUploadSize{0};

float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float LinearToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Halves both edges (an odd last row or column is dropped), averaging 2x2 blocks; sRGB colour in linear
// light so bright and dark detail keep their balance.
Image Halve(const Image& in, bool srgb) {
    const int w = std::max(1, in.Width() / 2), h = std::max(1, in.Height() / 2);
    Image out(w, h, glm::u8vec4(0));
    const int sx = in.Width() > 1 ? 2 : 1, sy = in.Height() > 1 ? 2 : 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            glm::vec4 sum(0.0f);
            for (int dy = 0; dy < sy; ++dy)
                for (int dx = 0; dx < sx; ++dx) {
                    const glm::u8vec4 p = in.At(x * sx + dx, y * sy + dy);
                    glm::vec4 v = glm::vec4(p) / 255.0f;
                    if (srgb) v = {SrgbToLinear(v.r), SrgbToLinear(v.g), SrgbToLinear(v.b), v.a};
                    sum += v;
                }
            glm::vec4 v = sum / float(sx * sy);
            if (srgb) v = {LinearToSrgb(v.r), LinearToSrgb(v.g), LinearToSrgb(v.b), v.a};
            out.Set(x, y, glm::u8vec4(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f));
        }
    return out;
}
}  // namespace

void Texture::SetMaxUploadSize(int pixels) {
    g_maxUploadSize = std::max(0, pixels);
}
int Texture::MaxUploadSize() {
    return g_maxUploadSize;
}

void Texture::SetColorSpace(ColorSpace space) {
    if (m_options.colorSpace == space) return;
    m_options.colorSpace = space;
    m_dirty = true;
}

Texture::Texture(int width, int height, TextureFormat format, std::string name, TextureOptions options)
    : m_width(width), m_height(height), m_format(format), m_name(std::move(name)), m_options(options) {}

Texture::~Texture() {
    Release();
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, TextureOptions options) {
    // Only the size is read now; the pixels are decoded when first needed (drawn or read), so runs that
    // never draw (the bot, tests, --validate) do not pay for decoding every picture of the yard.
    int width = 0, height = 0;
    std::string error;
    if (!Image::ReadSize(path, width, height, error)) {
        Log::Error("texture {}; drawing it magenta instead", error);
        return Fallback(path);
    }
    auto t = std::make_shared<Texture>(width, height, TextureFormat::Rgba8, path, options);
    t->m_source = path;
    return t;
}

void Texture::Decode() const {
    if (m_source.empty()) return;
    const std::string path = std::move(m_source);
    m_source.clear();
    std::string error;
    if (!Image::Load(path, m_image, error)) {
        Log::Error("texture {}; drawing it magenta instead", error);
        m_image = Image(2, 2, {255, 0, 255, 255});
        m_fallback = true;
    }
}

std::shared_ptr<Texture> Texture::FromImage(Image image, std::string name, TextureOptions options) {
    auto t = std::make_shared<Texture>(image.Width(), image.Height(), TextureFormat::Rgba8, std::move(name),
                                       options);
    t->m_image = std::move(image);
    return t;
}

std::shared_ptr<Texture> Texture::Solid(glm::vec4 color, std::string name) {
    const glm::u8vec4 c(glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f);
    return FromImage(Image(1, 1, c), std::move(name), {TextureFilter::Nearest, TextureWrap::Repeat});
}

std::shared_ptr<Texture> Texture::Fallback(std::string name) {
    auto t = FromImage(Image(2, 2, {255, 0, 255, 255}), std::move(name),
                       {TextureFilter::Nearest, TextureWrap::Repeat});
    t->m_fallback = true;
    return t;
}

// No pixels are supplied, so Upload allocates the texture with undefined contents, ready to be
// drawn into.
std::shared_ptr<Texture> Texture::Storage(int width, int height, std::string name, TextureOptions options) {
    return std::make_shared<Texture>(width, height, TextureFormat::Rgba8, std::move(name), options);
}

std::shared_ptr<Texture> Texture::Coverage(int width, int height, std::vector<std::uint8_t> coverage,
                                           std::string name) {
    auto t = std::make_shared<Texture>(width, height, TextureFormat::Coverage8, std::move(name),
                                       TextureOptions{TextureFilter::Bilinear, TextureWrap::Clamp});
    t->m_coverage = std::move(coverage);
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = Solid(glm::vec4(1.0f), "white");
    return white;
}

const Image& Texture::Pixels() const {
    Decode();
    return m_image;
}

bool Texture::IsFallback() const {
    return m_fallback;
}

Image& Texture::EditPixels() {
    Decode();
    m_dirty = true;
    return m_image;
}

// Takes effect at the next Upload, which replaces the storage under the same handle, so the old
// contents are lost.
void Texture::ResizeStorage(int width, int height) {
    m_width = width;
    m_height = height;
    m_dirty = true;
}

void Texture::Release() const {
    if (m_handle && m_generation == GpuContext::Generation()) glDeleteTextures(1, &m_handle);
    m_handle = 0;
    m_generation = 0;
}

void Texture::Upload() const {
    if (m_generation != GpuContext::Generation()) {
        Release();
        m_dirty = true;
    }
    if (!m_handle) {
        glGenTextures(1, &m_handle);
        m_generation = GpuContext::Generation();
    }
    glBindTexture(GL_TEXTURE_2D, m_handle);
    if (!m_dirty) return;
    Decode();
    const bool mips = m_options.filter == TextureFilter::Trilinear && !m_image.Empty();
    const GLint wrap = m_options.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLint mag = m_options.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    const GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (m_format == TextureFormat::Coverage8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_width, m_height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     m_coverage.data());
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    } else if (const int cap = g_maxUploadSize;
               cap > 0 && !m_image.Empty() && std::max(Width(), Height()) > cap) {
        Image smaller = Halve(m_image, m_options.colorSpace == ColorSpace::Srgb);
        while (std::max(smaller.Width(), smaller.Height()) > cap)
            smaller = Halve(smaller, m_options.colorSpace == ColorSpace::Srgb);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, smaller.Width(), smaller.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, smaller.Data());
        m_uploadedWidth = smaller.Width();
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width(), Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     m_image.Empty() ? nullptr : m_image.Data());
        m_uploadedWidth = Width();
    }
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    m_dirty = false;
}

void Texture::Bind(int unit) const {
    // The unit is selected first because Upload binds to whichever one is active.
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    Upload();
}

// Also leaves the texture bound on the active unit, replacing what was there.
unsigned Texture::Handle() const {
    Upload();
    return m_handle;
}

}  // namespace slipway
