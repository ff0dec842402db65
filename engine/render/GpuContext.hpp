#pragma once
// The window and its OpenGL 3.3 core context (SDL2 + libepoxy), or an offscreen context for headless
// runs and picture tests. GPU resources elsewhere create their GL objects lazily while one is current.
#include "engine/render/RenderTarget.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace slipway {

struct GpuContextSettings {
    std::string title = "Slipway";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
    // Routes GL debug messages of high severity to Log::Error (needs GL 4.3 or KHR_debug).
    bool debugOutput = false;
};

class GpuContext {
public:
    // Returns null and fills `error` when SDL video, the window or the GL context cannot be created.
    // With SDL_VIDEODRIVER=offscreen the frame is drawn into an internal framebuffer that follows
    // Resize(), because the offscreen surface itself cannot change size.
    static std::unique_ptr<GpuContext> Create(const GpuContextSettings& settings, std::string& error);
    ~GpuContext();
    GpuContext(const GpuContext&) = delete;
    GpuContext& operator=(const GpuContext&) = delete;

    // Picks up a changed drawable size (window resized by the user); call once per frame before drawing.
    void BeginFrame();
    // The target the frame is drawn into this frame.
    RenderTarget Frame() const;
    glm::ivec2 Size() const { return m_size; }
    void Resize(int width, int height);
    // Returns false if the driver refuses the swap interval.
    bool SetVsync(bool on);
    void Swap();

    bool IsOffscreen() const { return m_offscreen; }
    SDL_Window* Window() const { return m_window; }
    const std::string& RendererName() const { return m_rendererName; }

    // Non-zero while a context lives; changes with every new context, so a GPU object made under an
    // earlier context knows its names are stale and neither deletes nor uses them.
    static std::uint32_t Generation();

private:
    GpuContext() = default;
    void ResizeOffscreenBuffer();

    SDL_Window* m_window = nullptr;
    void* m_glContext = nullptr;
    bool m_offscreen = false;
    bool m_ownsVideo = false;
    glm::ivec2 m_size{0};
    std::string m_rendererName;
    unsigned m_fbo = 0, m_color = 0, m_depth = 0;
    glm::ivec2 m_fboSize{0};
};

}  // namespace slipway
