#include "engine/app/Application.hpp"
#include "engine/core/FixedLog.hpp"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/app/Display.hpp"
#include "engine/app/FlareOcclusion.hpp"
#include "engine/app/FramePacer.hpp"
#include "engine/app/FrameProfiler.hpp"
#include "engine/app/ImGuiSystem.hpp"
#include "engine/app/InputSystem.hpp"
#include "engine/app/PreferenceEffects.hpp"
#include "engine/app/UiRenderSystem.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputMap.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/routines/RoutineRunner.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/ContentValidator.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/DesktopAdService.hpp"
#include "engine/services/JsonLinesAnalytics.hpp"
#include "engine/services/ServicesSystem.hpp"
#include "engine/store/DataDirectory.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/store/Preferences.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/store/UserPreferences.hpp"

namespace slipway {

namespace {
// An installed game keeps its content in <prefix>/share/slipway/content beside <prefix>/bin/slipway; a
// build tree reads the source folder it was built from.
std::string DefaultContentDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed =
            exe.parent_path().parent_path() / "share" / "slipway" / "content";
        if (std::filesystem::is_regular_file(installed / "build.json", ec)) return installed.string();
    }
    return SLIPWAY_DEFAULT_CONTENT_DIR;
}
}  // namespace

namespace {
std::atomic<bool> g_stopSignal{false};
void OnSignal(int) {
    g_stopSignal = true;
}

// What the command line says holds for this run over the preferences file and is never written to it.
// A headless run's picture always takes its size from the command line, so runs stay reproducible.
void OverrideFromCommandLine(UserPreferences& p, const AppOptions& o) {
    if (o.fullscreenGiven || o.headless) p.Override(pref::kFullscreen, o.fullscreen);
    if (o.sizeGiven || o.headless) {
        p.Override(pref::kWindowWidth, o.width);
        p.Override(pref::kWindowHeight, o.height);
    }
    if (o.qualityGiven) p.Override(pref::kQuality, o.quality.empty() ? std::string("auto") : o.quality);
    if (o.renderScale) p.Override(pref::kRenderScale, double(*o.renderScale));
    if (o.shadowsGiven)
        p.Override(pref::kShadows, std::string(o.shadows == AppOptions::Shadows::On    ? "on"
                                               : o.shadows == AppOptions::Shadows::Off ? "off"
                                                                                       : "auto"));
    if (o.ambientOcclusionGiven)
        p.Override(pref::kAmbientOcclusion,
                   std::string(o.ambientOcclusion == AppOptions::AmbientOcclusion::On    ? "on"
                               : o.ambientOcclusion == AppOptions::AmbientOcclusion::Off ? "off"
                                                                                         : "auto"));
}

// A variable that is set but empty counts as no display, the same as one that is not set.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
}  // namespace

Application::Application(AppOptions options)
    : m_context(std::make_unique<EngineContext>()),
      m_previousContext(GetCurrentContext()),
      m_options(std::move(options)) {
    SetCurrentContext(m_context.get());
}

Application::~Application() {
    if (m_display) m_display->Detach();  // keeps the window's last size in the preferences
    m_world.reset();                     // scene objects first: OnDestroy may still write settings
    m_display.reset();  // after the world: its GPU objects go while the GL context still lives
    if (m_audio) {
        m_audio->Close();
        AudioDevice::SetCurrent(nullptr);
        m_audio.reset();
    }
    if (Ads::Current() == m_ads.get()) Ads::Use(nullptr);
    if (Analytics::Current() == m_analytics.get()) Analytics::Use(nullptr);
    Prefs::Use(nullptr);
    m_store.reset();
    Log::SetFile("");
    // The services go while their context is still current; the context itself goes last.
    m_analytics.reset();
    m_ads.reset();
    m_preferences.reset();
    SetCurrentContext(m_previousContext);
}

bool Application::Init(const GameHooks& hooks) {
    Log::SetLevel(m_options.logLevel);
    if (!m_options.dataDir.empty()) DataDirectory::SetDataDirOverride(m_options.dataDir);
    const std::string stateDir = DataDirectory::UserStateDir();
    if (DataDirectory::EnsureDirectory(stateDir)) {
        const std::string logPath = (std::filesystem::path(stateDir) / "slipway.log").string();
        if (!Log::SetFile(logPath))
            Log::Error("log file {} cannot be opened; logging to stderr only", logPath);
    }
    Content::SetRoot(m_options.contentDir.empty() ? DefaultContentDir() : m_options.contentDir);

    RegisterEngineComponents();
    if (hooks.registerComponents) hooks.registerComponents();
    Layers::Load();

    if (m_options.validate) return true;

    m_preferences = std::make_unique<UserPreferences>();
    Preferences::DeclareAll(*m_preferences);
    Preferences::Load(*m_preferences, Preferences::DefaultPath());
    OverrideFromCommandLine(*m_preferences, m_options);
    const UserPreferences& prefs = *m_preferences;

    if (!m_options.headless && !HasDisplay()) {
        Log::Info(
            "no display found: running headless at real-time pace (use --headless for a fast fixed-step "
            "run)");
        m_options.headless = true;
        m_paced = true;
    } else if (!m_options.headless || !m_options.screenshot.empty() || m_options.pictures) {
        // A window, or for a headless picture run SDL's offscreen frame (no display needed).
        WindowSettings window;
        // A picture run's frame is exactly --size; a window opens as the player left it.
        window.width = m_options.headless ? m_options.width : prefs.GetInt(pref::kWindowWidth);
        window.height = m_options.headless ? m_options.height : prefs.GetInt(pref::kWindowHeight);
        window.fullscreen = prefs.GetBool(pref::kFullscreen);
        window.vsync = prefs.GetBool(pref::kVsync);
        window.offscreen = m_options.headless;
        if (auto icon = Content::Resolve("textures/icon.png")) window.iconPath = *icon;
        std::string error;
        std::optional<bool> shadows;
        if (prefs.GetString(pref::kShadows) != "auto") shadows = prefs.GetString(pref::kShadows) == "on";
        DisplayOptions picture;
        picture.shadows = shadows;
        if (prefs.GetString(pref::kAmbientOcclusion) != "auto")
            picture.ambientOcclusion = prefs.GetString(pref::kAmbientOcclusion) == "on";
        picture.quality = RendererSettings::ParseQuality(prefs.GetString(pref::kQuality));
        picture.renderScale = float(prefs.GetFloat(pref::kRenderScale));
        m_display = Display::Open(window, error, picture);
        if (!m_display && m_options.headless) {
            Log::Error("no offscreen OpenGL context for pictures ({}); the run goes on without them", error);
        } else if (!m_display) {
            Log::Info("no window ({}): running headless at real-time pace", error);
            m_options.headless = true;
            m_paced = true;
        }
    }

    m_store = KeyValueStore::Open(DataDirectory::UserDataDir());
    if (m_store)
        Prefs::Use(m_store.get());
    else
        Log::Error("stored settings unavailable: progress of this run will not be kept");

    // Desktop stand-ins for the ad network and the analytics service (tests install their own).
    m_ads = std::make_unique<DesktopAdService>();
    Ads::Use(m_ads.get());
    m_analytics = std::make_unique<JsonLinesAnalytics>(
        (std::filesystem::path(DataDirectory::UserDataDir()) / "analytics.jsonl").string());
    Analytics::Use(m_analytics.get());

    // Sources made from here on play through this device. Fast headless runs open no output at all (the
    // device's clock keeps every source's play state, and no mixer thread competes with the run); a
    // machine without a sound device still runs, silently, after one log line from Open.
    m_audio = std::make_unique<AudioDevice>();
    m_audio->Open({m_paced || !m_options.headless ? AudioBackend::System : AudioBackend::None});
    AudioDevice::SetCurrent(m_audio.get());

    Input::Reset();

    Time::Reset();
    m_world = std::make_unique<World>();
    Preferences::For(*m_world).Use(m_preferences.get());
    // The content's input map with the player's bindings over it, and the camera's feel.
    PreferenceEffects::For(*m_world);
    auto& input = m_world->AddSystem<InputSystem>();
    if (!m_options.script.empty()) {
        // Names the map does not declare would drive nothing; with the map loaded they are refused by name.
        auto script = InputScript::Load(m_options.script, &Input::Current().Map());
        if (!script) {
            Log::Error("--script {}: refused (see the errors above)", m_options.script);
            return false;
        }
        input.SetScript(std::move(*script));
    }
    ServicesSystem::For(*m_world);
    RoutineRunner::For(*m_world);
    // The drawing systems exist in every run: headless ones fill no queue and draw nothing, but the
    // immediate-mode pass still opens its frames so that OnGUI code behaves the same everywhere.
    render::RenderSystem::For(*m_world);
    UiRenderSystem::For(*m_world);
    ImGuiSystem::For(*m_world);
    FlareOcclusion::For(*m_world);
    FrameProfiler::Install(*m_world);
    if (m_display) m_display->Attach(*m_world);
    SceneManager& scenes = SceneManager::For(*m_world);
    scenes.waitForAsyncAtEndOfFrame = m_options.headless && !m_paced;
    if (!scenes.LoadBuildList()) {
        Log::Error("content {}: build.json is missing or malformed", Content::Root());
        return false;
    }
    if (hooks.onWorldReady) hooks.onWorldReady(*m_world, m_options);
    return true;
}

int Application::Run(const GameHooks& hooks) {
    SceneManager& scenes = SceneManager::For(*m_world);
    if (m_options.scene >= scenes.sceneCount()) {
        Log::Error("--scene {}: the build list has {} scenes (0 to {})", m_options.scene, scenes.sceneCount(),
                   scenes.sceneCount() - 1);
        return 2;
    }
    scenes.LoadSceneNow(m_options.scene);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    using Clock = std::chrono::steady_clock;
    const auto framePeriod = std::chrono::duration<double>(1.0 / 60.0);
    auto next = Clock::now();
    // A window runs on real time, at most at the player's frame cap: 60 frames a second, or 30 on a
    // machine that cannot keep 60 (the game's motions are steps per frame, so they then run at half speed).
    const bool windowed = m_display && !m_display->IsOffscreen();
    FramePacer pacer(double(m_preferences ? m_preferences->GetInt(pref::kFrameCap) : pref::kFrameCapHigh));
    float windowDelta = float(pacer.Period());
    long long frame = 0;
    int exitCode = 0;
    bool pictureWritten = false;
    while (!m_world->QuitRequested() && !g_stopSignal) {
        if (m_options.frames && frame >= *m_options.frames) break;
        m_world->RunFrame(windowed ? windowDelta : m_paced ? float(framePeriod.count()) : m_options.dt);
        m_audio->AdvanceTo(Time::unscaledTime());  // the play-state clock, once a frame, listener or not
        if (m_store) m_store->Retry();             // writes a lock held back, a few ms at most
        ++frame;
        std::optional<int> hookExit;
        if (hooks.checkExit) hookExit = hooks.checkExit(*m_world);
        if (m_display) {
            // --screenshot takes the last frame, whatever ends the run.
            const bool last = hookExit || m_world->QuitRequested() || g_stopSignal ||
                              (m_options.frames && frame >= *m_options.frames);
            m_display->EndFrame(last ? m_options.screenshot : std::string());
            pictureWritten = pictureWritten || (last && !m_options.screenshot.empty());
        }
        if (hookExit) {
            exitCode = *hookExit;
            break;
        }
        if (windowed) {
            // Real time between frames, held to what a frame step may sensibly be after a stall.
            windowDelta = float(std::min(pacer.Wait(), 0.25));
        } else if (m_paced) {
            next += std::chrono::duration_cast<Clock::duration>(framePeriod);
            std::this_thread::sleep_until(next);
        }
    }
    if (m_display && !m_options.screenshot.empty() && !pictureWritten)
        m_display->SaveScreenshot(m_options.screenshot);
    if (m_world->QuitRequested()) exitCode = m_world->ExitCode();
    if (g_stopSignal) Log::Info("stopped by a signal after {} frames", frame);
    FixedLog::Info("run ended after {} frames ({:.2f} s of game time)", frame, Time::time());
    return exitCode;
}

int Application::Main(int argc, const char* const* argv, const GameHooks& hooks) {
    AppOptions options;
    ParseOutcome parsed = CommandLine::Parse(argc, argv, options, hooks.extendCommandLine);
    if (!parsed.proceed) return parsed.exitCode;
    if (hooks.adjustOptions) hooks.adjustOptions(options);
    Application app(options);
    if (options.validate) {
        app.Init(hooks);
        LoadReport report;
        report.logErrors = false;
        std::vector<ContentValidator::Check> extra;
        extra.push_back({"input map", [](LoadReport&) {
                             if (auto path = Content::Resolve("input.json")) (void)InputMap::Load(*path);
                         }});
        extra.push_back({"layers", [](LoadReport&) { Layers::Load(); }});
        extra.push_back({"default font", [](LoadReport&) { (void)Font::Load(); }});
        if (hooks.validateContent) extra.push_back({"game", hooks.validateContent});
        // Every error is gathered into the report and printed once below, not also as it is logged.
        Log::SetStderr(false);
        const int files = ContentValidator::ValidateAll(report, extra);
        Log::SetStderr(true);
        for (const auto& e : report.Errors()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        std::printf("validated %d files in %s: %zu errors\n", files, Content::Root().c_str(),
                    report.Errors().size());
        return report.Ok() ? 0 : 1;
    }
    if (!app.Init(hooks)) return 1;
    return app.Run(hooks);
}

}  // namespace slipway
