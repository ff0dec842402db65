#pragma once
// A 2D texture: an image file, pixels made in code, or storage a render texture draws into.
#include "engine/render/Image.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace slipway {

enum class TextureFilter { Nearest, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };
// Coverage is one channel read as white with that alpha (font atlases).
enum class TextureFormat { Rgba8, Coverage8 };

// What the texels mean. Colour images (base colour, emission, UI pictures) hold sRGB values, which the lit
// shader decodes to linear light; data maps (normals, metallic-roughness, occlusion) are used as stored.
// Halving a texture for the size cap averages sRGB texels in linear light.
enum class ColorSpace { Srgb, Linear };

struct TextureOptions {
    TextureFilter filter = TextureFilter::Trilinear;
    TextureWrap wrap = TextureWrap::Repeat;
    ColorSpace colorSpace = ColorSpace::Srgb;
};

// Pixels stay on the CPU and are sent to GL when the texture is first bound (and again after
// EditPixels), so textures can be loaded on any thread and survive a context being recreated.
class Texture {
public:
    static constexpr const char* kAssetType = "Texture";

    // Never null. A missing or unreadable file logs an error naming the file and gives a magenta
    // fallback (IsFallback() true) so the mistake is visible on screen.
    static std::shared_ptr<Texture> Load(const std::string& path, TextureOptions options = {});
    static std::shared_ptr<Texture> FromImage(Image image, std::string name, TextureOptions options = {});
    static std::shared_ptr<Texture> Solid(glm::vec4 color, std::string name);
    static std::shared_ptr<Texture> Fallback(std::string name);
    // Uninitialised storage, e.g. for a render texture's color.
    static std::shared_ptr<Texture> Storage(int width, int height, std::string name, TextureOptions options);
    static std::shared_ptr<Texture> Coverage(int width, int height, std::vector<std::uint8_t> coverage,
                                             std::string name);

    // Shared 1x1 white, used when a material has no main texture.
    static const std::shared_ptr<Texture>& White();

    // The largest edge a picture texture is sent to GL with (a quality setting): larger ones are halved
    // until they fit when uploaded; their pixels on the CPU stay whole. 0: no cap.
    static void SetMaxUploadSize(int pixels);
    static int MaxUploadSize();

    Texture(int width, int height, TextureFormat format, std::string name, TextureOptions options);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return m_image.Empty() ? m_width : m_image.Width(); }
    int Height() const { return m_image.Empty() ? m_height : m_image.Height(); }
    const std::string& Name() const { return m_name; }
    // A loaded picture whose file turns out unreadable when decoded becomes the magenta fallback then.
    bool IsFallback() const;
    // Decodes a loaded picture on first use.
    const Image& Pixels() const;
    ColorSpace GetColorSpace() const { return m_options.colorSpace; }
    // A material slot for data maps marks its texture linear; the change reaches GL at the next bind.
    void SetColorSpace(ColorSpace space);
    // The size last sent to GL (after the upload cap), 0 before the first upload.
    int UploadedWidth() const { return m_uploadedWidth; }
    // The caller edits (or replaces) the RGBA pixels; they reach the GPU at the next bind.
    Image& EditPixels();

    // Render thread only. Makes or refreshes the GL texture and binds it to `unit`.
    void Bind(int unit) const;
    unsigned Handle() const;

    // Only for RenderTexture: new size, contents undefined until drawn.
    void ResizeStorage(int width, int height);

private:
    void Upload() const;
    void Release() const;

    int m_width, m_height;
    TextureFormat m_format;
    std::string m_name;
    TextureOptions m_options;
    void Decode() const;

    mutable Image m_image;                 // Rgba8 pixels, empty for storage and until decoded
    mutable std::string m_source;          // a file still to decode into m_image
    std::vector<std::uint8_t> m_coverage;  // Coverage8 pixels
    mutable bool m_fallback = false;
    mutable unsigned m_handle = 0;
    mutable std::uint32_t m_generation = 0;
    mutable bool m_dirty = true;
    mutable int m_uploadedWidth = 0;
};

}  // namespace slipway
