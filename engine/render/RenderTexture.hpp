#pragma once
// An offscreen color + depth target a camera can draw into; its color is an ordinary Texture that
// materials can show.
#include "engine/render/RenderTarget.hpp"
#include "engine/render/Texture.hpp"

namespace slipway {

// The GL framebuffer is made on first use on the render thread.
class RenderTexture {
public:
    static constexpr const char* kAssetType = "RenderTexture";

    RenderTexture(int width, int height, std::string name = "RenderTexture");
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int Width() const { return m_color->Width(); }
    int Height() const { return m_color->Height(); }
    // Sizes below 1 are refused with a log line.
    void Resize(int width, int height);
    const std::shared_ptr<Texture>& ColorTexture() const { return m_color; }

    // Render thread only: makes or refreshes the framebuffer.
    RenderTarget Target() const;

private:
    void Release() const;

    std::shared_ptr<Texture> m_color;
    mutable unsigned m_fbo = 0, m_depth = 0;
    mutable std::uint32_t m_generation = 0;
    mutable int m_builtWidth = 0, m_builtHeight = 0;
};

}  // namespace slipway
