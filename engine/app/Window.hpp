#pragma once
// Window: the game's window with its OpenGL context (or, for headless picture runs, SDL's offscreen
// frame), fullscreen switching, and the reading of its event queue into devices and window requests.
#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/GpuContext.hpp"

union SDL_Event;

namespace slipway {

class InputDevices;
class InputState;

struct WindowSettings {
    std::string title = "Slipway";
    int width = 1280, height = 720;
    bool fullscreen = false;
    // SDL's offscreen video driver: no display needed, nothing shown.
    bool offscreen = false;
    bool vsync = true;
    std::string iconPath;  // an image file for the window's icon; empty keeps the desktop's default
};

// What the player asked of the window since the last poll.
struct WindowRequests {
    bool quit = false;
    bool toggleFullscreen = false;  // F11
    bool screenshot = false;        // F12
    bool toggleOverlay = false;     // F1
    bool focusLost = false;
    bool controllerLost = false;  // a connected game controller went away
    bool resized = false;
};

class Window {
public:
    // Null with `error` filled when no window or GL 3.3 context can be made.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GpuContext& Gpu() { return *m_gpu; }
    bool IsOffscreen() const { return m_gpu->IsOffscreen(); }
    // Desktop fullscreen (no mode change); leaving it restores the windowed size.
    void SetFullscreen(bool on);
    void SetIcon(const std::string& path);
    bool IsFullscreen() const { return m_fullscreen; }
    glm::ivec2 WindowSize() const;
    // Pixels the frame is drawn in (larger than WindowSize on high-density screens).
    glm::ivec2 DrawableSize() const { return m_gpu->Size(); }

    // Drains SDL's queue: every event goes to `observer` first (the immediate-mode GUI reads them too),
    // then device events to `devices` and `input` unless the observer took them; window events become
    // requests.
    using Observer = std::function<bool(const SDL_Event&)>;
    WindowRequests PollEvents(InputDevices& devices, InputState& input, const Observer& observer = {});
    // Reads a changed drawable size; call before drawing a frame.
    void BeginFrame();
    void Present() { m_gpu->Swap(); }

private:
    Window() = default;
    std::unique_ptr<GpuContext> m_gpu;
    bool m_fullscreen = false;
};

}  // namespace slipway
