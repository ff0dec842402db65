#include "engine/app/Display.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/app/FocusPause.hpp"
#include "engine/app/ImGuiSystem.hpp"
#include "engine/app/InputSystem.hpp"
#include "engine/app/UiPainter.hpp"
#include "engine/app/UiRenderSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screenshot.hpp"
#include "engine/store/DataDirectory.hpp"
#include "engine/store/Preferences.hpp"
#include "engine/ui/Canvas.hpp"

namespace slipway {

RendererSettings Display::ChooseSettings(const DisplayOptions& options, bool software) {
    // Software rasterisers (Mesa's llvmpipe on machines without a GPU) pay for every pixel on the CPU:
    // there the automatic choice is the low preset, whose shadows stay on with one lookup a pixel.
    RendererSettings s = RendererSettings::ForQuality(
        options.quality.value_or(software ? RenderQuality::Low : RenderQuality::High), software);
    if (options.renderScale) s.renderScale = std::clamp(*options.renderScale, 0.5f, 1.0f);
    if (options.ambientOcclusion) s.ssao = *options.ambientOcclusion;
    return s;
}

std::unique_ptr<Display> Display::Open(const WindowSettings& settings, std::string& error,
                                       const DisplayOptions& options) {
    std::unique_ptr<Display> d(new Display());
    d->m_window = Window::Open(settings, error);
    if (!d->m_window) return nullptr;
    const std::string& name = d->m_window->Gpu().RendererName();
    const bool software =
        name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
    const RendererSettings renderer = ChooseSettings(options, software);
    const RenderQuality quality =
        options.quality.value_or(software ? RenderQuality::Low : RenderQuality::High);
    d->m_shadows = options.shadows.value_or(true);
    Texture::SetMaxUploadSize(renderer.maxTextureSize);
    ParticleSystem::SetBudget(renderer.particleBudget);
    Log::Info(
        "render: {} quality{}{}, shadows {} ({} map, {} lookup{} a pixel, {} m), ambient occlusion {}, "
        "render scale {}",
        RendererSettings::QualityName(quality), options.quality ? "" : " (auto)",
        software ? " for software rendering" : "", d->m_shadows ? "on" : "off", renderer.shadowResolution,
        renderer.shadowTaps, renderer.shadowTaps == 1 ? "" : "s", renderer.shadowDistance,
        renderer.ssao ? "on" : "off", renderer.renderScale);
    d->m_presetAmbientOcclusion = RendererSettings::ForQuality(quality, software).ssao;
    d->m_renderer = std::make_unique<Renderer>(renderer);
    if (!d->m_renderer->IsReady())
        Log::Error("render: the renderer's shaders did not build; frames stay blank");
    d->m_painter = std::make_unique<UiPainter>();
    d->m_devices.Open(DataDirectory::UserConfigDir());
    d->m_devices.SetViewSize(d->m_window->WindowSize(), d->m_window->DrawableSize());
    d->m_windowSize = d->m_window->WindowSize();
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
    render::RenderSystem::For(world).shadowDistance = m_renderer->Settings().shadowDistance;
    UiRenderSystem::For(world);
    m_preferencesListener =
        Preferences::For(world).Listen([this](const std::string& key) { OnPreferenceChanged(key); });
}

void Display::OnPreferenceChanged(const std::string& key) {
    const UserPreferences& p = Preferences::For(*m_world).Get();
    if (key == pref::kFullscreen) {
        m_window->SetFullscreen(p.GetBool(pref::kFullscreen));
    } else if (key == pref::kShadows) {
        const std::string choice = p.GetString(pref::kShadows);
        m_shadows = choice != "off";  // "auto" draws them, with the quality preset's settings
        render::RenderSystem::For(*m_world).shadowsAllowed = m_shadows;
        Log::Info("render: shadows {}", m_shadows ? "on" : "off");
    } else if (key == pref::kAmbientOcclusion) {
        const std::string choice = p.GetString(pref::kAmbientOcclusion);
        const bool on = choice == "auto" ? m_presetAmbientOcclusion : choice == "on";
        m_renderer->SetAmbientOcclusion(on);
        Log::Info("render: ambient occlusion {}", on ? "on" : "off");
    }
}

void Display::RememberWindow() {
    if (!m_world || m_window->IsOffscreen()) return;
    UserPreferences& p = Preferences::For(*m_world).Get();
    // The windowed size only (a fullscreen window's size is the screen's), and only once it changed.
    const glm::ivec2 size = m_window->WindowSize();
    if (m_window->IsFullscreen() || size == m_windowSize) return;
    m_windowSize = size;
    if (p.Set(pref::kWindowWidth, size.x)) m_windowChanged = true;
    if (p.Set(pref::kWindowHeight, size.y)) m_windowChanged = true;
}

void Display::Detach() {
    if (!m_world) return;
    RememberWindow();
    if (auto* prefs = m_world->GetSystem<Preferences>()) {
        prefs->Unlisten(m_preferencesListener);
        if (m_windowChanged) prefs->Save();
    }
    m_windowChanged = false;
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
    // F11 is the same choice as the settings screen's, so it is remembered the same way.
    if (r.toggleFullscreen) Preferences::For(world).Set(pref::kFullscreen, !m_window->IsFullscreen());
    if (r.resized) RememberWindow();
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
    // A folder that cannot be made raises no exception here; the save below then fails and reports
    // it through the return value.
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
        // Cleared before the attempt, so a failing save is not retried on every later frame.
        m_screenshotRequested = false;
        const std::string dir = ScreenshotDirectory();
        if (DataDirectory::EnsureDirectory(dir)) SaveScreenshot(NewScreenshotPath(dir, std::time(nullptr)));
    }
    if (!path.empty()) SaveScreenshot(path);
    // Presenting comes last because a back buffer's contents are not guaranteed once it has been
    // shown.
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
    // A second shot within the same second gets -2, a third -3. If the existence check itself
    // fails it returns false and the loop ends with the current candidate. The name is not
    // reserved, only found free at this moment.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
        candidate = dir / (std::string("slipway-") + stamp + "-" + std::to_string(n) + ".png");
    return candidate.string();
}

}  // namespace slipway
