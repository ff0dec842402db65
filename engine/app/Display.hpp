#pragma once
// Display: the picture side of a run: the window (or a headless picture run's offscreen frame), the
// renderer and UI painter the world's systems draw with, the window's events (F11 fullscreen, F12
// screenshot, F1 overlay, focus loss, resizes, closing), screenshots, and showing each finished frame.
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/InputDevices.hpp"
#include "engine/app/Window.hpp"
#include "engine/render/Renderer.hpp"

namespace slipway {

class Renderer;
class UiPainter;
class World;
struct RendererSettings;

// What the command line asks of the picture; empty fields take the automatic choice.
struct DisplayOptions {
    std::optional<bool> shadows;           // empty: on
    std::optional<RenderQuality> quality;  // empty: low on a software rasteriser, high with a GPU
    std::optional<float> renderScale;      // empty: the preset's
    std::optional<bool> ambientOcclusion;  // empty: the preset's
};

class Display {
public:
    // Null, with `error` filled, when no window or GL context can be made.
    static std::unique_ptr<Display> Open(const WindowSettings& settings, std::string& error,
                                         const DisplayOptions& options = {});
    // The preset `options` asks for on this rasteriser, with its render scale applied.
    static RendererSettings ChooseSettings(const DisplayOptions& options, bool softwareRasteriser);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Connects the world's input, render, UI and GUI systems to this display (adding them if missing).
    // The world must be destroyed before the display, or detached.
    void Attach(World& world);
    void Detach();

    // After the world's frame: F12's screenshot (into ScreenshotDirectory()) and, when `path` is not
    // empty, one into `path` are taken of the finished frame; then it is shown.
    void EndFrame(const std::string& path = {});
    // The frame as drawn so far, as a PNG; false after a log line naming the file.
    bool SaveScreenshot(const std::string& path);

    Window& GetWindow() { return *m_window; }
    bool IsOffscreen() const { return m_window->IsOffscreen(); }
    bool ShadowsOn() const { return m_shadows; }
    Renderer& GetRenderer() { return *m_renderer; }

    // `<data dir>/screenshots`.
    static std::string ScreenshotDirectory();
    // slipway-YYYYMMDD-HHMMSS.png in `directory`, with -2, -3 ... when that name is taken.
    static std::string NewScreenshotPath(const std::string& directory, std::time_t now);

private:
    Display() = default;
    // Inside the world's input phase: window events, the requests they make, this frame's output.
    void PollAndPrepare(InputState& input);
    void ApplySize();

    std::unique_ptr<Window> m_window;
    InputDevices m_devices;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<UiPainter> m_painter;
    // The player's fullscreen and shadows choices apply at once; the window's size and fullscreen state
    // are remembered in the preferences (written when the display is detached, at the end of the run).
    void OnPreferenceChanged(const std::string& key);
    void RememberWindow();

    World* m_world = nullptr;
    bool m_screenshotRequested = false;
    bool m_shadows = true;
    bool m_presetAmbientOcclusion = false;  // what "auto" means for this run's preset
    int m_preferencesListener = 0;
    bool m_windowChanged = false;
    // The windowed size last seen: the one it opened with (the preferences' or the command line's) until
    // the player resizes it. Only a change is remembered, so a run's --size stays that run's.
    glm::ivec2 m_windowSize{0};
};

}  // namespace slipway
