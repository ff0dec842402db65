#include "engine/app/Display.hpp"

#include <SDL2/SDL.h>

#include <filesystem>

#include "engine/app/FocusPause.hpp"
#include "engine/app/ImGuiSystem.hpp"
#include "engine/app/InputSystem.hpp"
#include "engine/app/UiPainter.hpp"
#include "engine/app/UiRenderSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screenshot.hpp"
#include "engine/store/DataDirectory.hpp"
#include "engine/ui/Canvas.hpp"

namespace slipway {

std::unique_ptr<Display> Display::Open(const WindowSettings& settings, std::string& error,
                                       std::optional<bool> shadows) {
    std::unique_ptr<Display> d(new Display());
    d->m_window = Window::Open(settings, error);
    if (!d->m_window) return nullptr;
    // Software rasterisers (Mesa's llvmpipe on machines without a GPU) pay for every shadow lookup on
    // the CPU, nearly all of it in the lit pixels' filtering: there the map has a quarter of the texels
    // and each pixel four filtered lookups instead of nine, which keeps shadows affordable.
    RendererSettings renderer;
    const std::string& name = d->m_window->Gpu().RendererName();
    const bool software =
        name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
    if (software) {
        renderer.shadowResolution = 1024;
        renderer.shadowTaps = 4;
    }
    // Without a GPU the frame budget goes first: on this project's reference machine (15 threads) the
    // gameplay view took about 5 ms a frame without shadows and 8.2-9 ms with them, and on two cores
    // 16 ms against 26 ms, so a software rasteriser draws shadows only when asked (--shadows on).
    d->m_shadows = shadows.value_or(!software);
    if (!d->m_shadows && shadows)
        Log::Info("render: shadows off");
    else if (!d->m_shadows)
        Log::Info("render: software rendering, shadows off (--shadows on draws them with a 1024 map and 4 lookups a pixel)");
    else if (software)
        Log::Info("render: software rendering, shadows with a 1024 map and 4 lookups a pixel");
    d->m_renderer = std::make_unique<Renderer>(renderer);
    if (!d->m_renderer->IsReady())
        Log::Error("render: the renderer's shaders did not build; frames stay blank");
    d->m_painter = std::make_unique<UiPainter>();
    d->m_devices.Open(DataDirectory::UserConfigDir());
    d->m_devices.SetViewSize(d->m_window->WindowSize(), d->m_window->DrawableSize());
    d->ApplySize();
    return d;
}

Display::~Display() {
    Detach();
}

void Display::ApplySize() {
    const glm::ivec2 size = m_window->DrawableSize();
    ui::Canvas::SetScreenSize(Vec2(size));
    render::RenderSystem::SetScreenSize(size);
}

void Display::Attach(World& world) {
    Detach();
    m_world = &world;
    InputSystem* input = world.GetSystem<InputSystem>();
    if (!input) input = &world.AddSystem<InputSystem>();
    input->platformEvents = [this](InputState& state) { PollAndPrepare(state); };
    ImGuiSystem::For(world).AttachWindow(m_window->Gpu().Window(), SDL_GL_GetCurrentContext());
    render::RenderSystem::For(world).shadowsAllowed = m_shadows;
    UiRenderSystem::For(world);
}

void Display::Detach() {
    if (!m_world) return;
    if (auto* input = m_world->GetSystem<InputSystem>()) input->platformEvents = nullptr;
    if (auto* gui = m_world->GetSystem<ImGuiSystem>()) gui->DetachWindow();
    if (auto* r = m_world->GetSystem<render::RenderSystem>()) r->SetOutput(nullptr, {});
    if (auto* u = m_world->GetSystem<UiRenderSystem>()) u->SetOutput(nullptr, {});
    m_world = nullptr;
}

void Display::PollAndPrepare(InputState& input) {
    World& world = *m_world;
    ImGuiSystem* gui = world.GetSystem<ImGuiSystem>();
    const WindowRequests r = m_window->PollEvents(
        m_devices, input, [gui](const SDL_Event& e) { return gui && gui->ProcessEvent(e); });
    if (r.quit) world.RequestQuit(0);
    if (r.toggleFullscreen) m_window->SetFullscreen(!m_window->IsFullscreen());
    if (r.toggleOverlay && gui) gui->Overlay().Toggle();
    if (r.screenshot) m_screenshotRequested = true;
    // A player whose controller dropped out (battery, cable) cannot steer: hold the game as when the
    // window loses focus.
    if (r.focusLost || r.controllerLost) FocusPause::Apply(world);

    m_window->BeginFrame();
    ApplySize();
    m_devices.SetViewSize(m_window->WindowSize(), m_window->DrawableSize());
    const RenderTarget frame = m_window->Gpu().Frame();
    render::RenderSystem::For(world).SetOutput(m_renderer.get(), frame);
    UiRenderSystem::For(world).SetOutput(m_painter.get(), frame);
    if (gui) gui->SetFrame(frame);
}

bool Display::SaveScreenshot(const std::string& path) {
    const std::filesystem::path p(path);
    if (p.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
    }
    if (!Screenshot::Save(m_window->Gpu().Frame(), path)) return false;
    Log::Info("screenshot {}", path);
    return true;
}

void Display::EndFrame(const std::string& path) {
    if (m_screenshotRequested) {
        m_screenshotRequested = false;
        const std::string dir = ScreenshotDirectory();
        if (DataDirectory::EnsureDirectory(dir)) SaveScreenshot(NewScreenshotPath(dir, std::time(nullptr)));
    }
    if (!path.empty()) SaveScreenshot(path);
    m_window->Present();
}

std::string Display::ScreenshotDirectory() {
    return (std::filesystem::path(DataDirectory::UserDataDir()) / "screenshots").string();
}

std::string Display::NewScreenshotPath(const std::string& directory, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path dir(directory);
    std::filesystem::path candidate = dir / (std::string("slipway-") + stamp + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
        candidate = dir / (std::string("slipway-") + stamp + "-" + std::to_string(n) + ".png");
    return candidate.string();
}

}  // namespace slipway
