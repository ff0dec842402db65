#include "engine/app/Window.hpp"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/app/InputDevices.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputState.hpp"
#include "engine/render/Image.hpp"

namespace slipway {

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    // SDL picks its video driver when video starts, from this variable.
    if (settings.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GpuContextSettings gpu;
    gpu.title = settings.title;
    gpu.width = settings.width;
    gpu.height = settings.height;
    gpu.vsync = settings.vsync && !settings.offscreen;
    gpu.hidden = settings.offscreen;
    gpu.resizable = true;
    std::unique_ptr<Window> window(new Window());
    window->m_gpu = GpuContext::Create(gpu, error);
    if (!window->m_gpu) return nullptr;
    if (settings.fullscreen) window->SetFullscreen(true);
    if (!settings.iconPath.empty() && !settings.offscreen) window->SetIcon(settings.iconPath);
    return window;
}

Window::~Window() = default;

void Window::SetIcon(const std::string& path) {
    Image image;
    std::string error;
    if (!Image::Load(path, image, error)) {
        Log::Error("window icon {}; the window keeps the desktop's default icon", error);
        return;
    }
    // Image rows run bottom to top (GL's order); SDL wants the top row first.
    std::vector<std::uint8_t> rows(size_t(image.Width()) * size_t(image.Height()) * 4);
    const size_t stride = size_t(image.Width()) * 4;
    for (int y = 0; y < image.Height(); ++y)
        std::memcpy(rows.data() + size_t(y) * stride, image.Data() + size_t(image.Height() - 1 - y) * stride,
                    stride);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), image.Width(), image.Height(), 32,
                                                              int(stride), SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("window icon {}: {}", path, SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(m_gpu->Window(), surface);
    SDL_FreeSurface(surface);
}

void Window::SetFullscreen(bool on) {
    if (on == m_fullscreen) return;
    if (m_gpu->IsOffscreen()) {
        // Nothing is shown, so there is no screen to fill; the frame keeps its size.
        m_fullscreen = on;
        return;
    }
    if (SDL_SetWindowFullscreen(m_gpu->Window(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error("window: fullscreen could not be {} ({})", on ? "entered" : "left", SDL_GetError());
        return;
    }
    // Set only after SDL has agreed, so the flag keeps matching the window and a failed switch can
    // be tried again.
    m_fullscreen = on;
    Log::Info("window: {}", on ? "fullscreen" : "windowed");
}

glm::ivec2 Window::WindowSize() const {
    if (m_gpu->IsOffscreen()) return m_gpu->Size();
    int w = 0, h = 0;
    SDL_GetWindowSize(m_gpu->Window(), &w, &h);
    return {w, h};
}

void Window::BeginFrame() {
    m_gpu->BeginFrame();
}

WindowRequests Window::PollEvents(InputDevices& devices, InputState& input, const Observer& observer) {
    WindowRequests r;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        const bool taken = observer && observer(e);
        switch (e.type) {
            case SDL_QUIT:
                r.quit = true;
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.scancode == SDL_SCANCODE_F11) r.toggleFullscreen = true;
                if (e.key.keysym.scancode == SDL_SCANCODE_F12) r.screenshot = true;
                if (e.key.keysym.scancode == SDL_SCANCODE_F1) r.toggleOverlay = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) r.focusLost = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    r.resized = true;
                    // Later mouse events of this poll are already in the new size.
                    m_gpu->BeginFrame();
                    devices.SetViewSize(WindowSize(), m_gpu->Size());
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                r.focusLost = true;
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Only a controller the game had opened counts (checked below, before it is forgotten).
                if (devices.HasController(e.cdevice.which)) r.controllerLost = true;
                break;
            default:
                break;
        }
        // What the GUI took does not reach the game, except releases and focus changes, so that nothing
        // stays held.
        const bool release = e.type == SDL_KEYUP || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_WINDOWEVENT;
        if (!taken || release) devices.Handle(e, input);
    }
    return r;
}

}  // namespace slipway
