#pragma once
// Application: one run of the engine. It sets up the log, content, stored settings, input and the window,
// makes the world with the engine's systems, loads the first scene and drives the frame loop: headless with
// a fixed frame step as fast as the CPU allows, or paced at the player's frame cap (60 or 30 per second).
#include <functional>
#include <memory>

#include "engine/app/AppOptions.hpp"
#include "engine/app/CommandLine.hpp"
#include "engine/content/LoadReport.hpp"
#include "engine/core/World.hpp"

namespace slipway {

class AudioDevice;
class Display;
class KeyValueStore;
class UserPreferences;
class AdService;
class AnalyticsService;

struct GameHooks {
    // Registers the game's component types (and anything else it needs before content loads).
    std::function<void()> registerComponents;
    // Adds the game's own command-line options.
    CommandLine::Extend extendCommandLine;
    // May change the parsed options before anything is set up (a game option that needs pictures).
    std::function<void(AppOptions&)> adjustOptions;
    // Runs once the world and its engine systems exist, before the first scene loads.
    std::function<void(World&, const AppOptions&)> onWorldReady;
    // Asked after each frame; returning a value ends the run with that exit code.
    std::function<std::optional<int>(World&)> checkExit;
    // --validate: checks of the game's own content files (errors reported or logged both count).
    std::function<void(LoadReport&)> validateContent;
};

class Application {
public:
    // The whole program: parse, set up, run, shut down. Returns the process exit code.
    static int Main(int argc, const char* const* argv, const GameHooks& hooks);

    explicit Application(AppOptions options);
    ~Application();
    // Sets up everything but the first scene; false (with a log line) when the run cannot start.
    bool Init(const GameHooks& hooks);
    // Loads the first scene and runs frames until quit, the frame budget or a signal.
    int Run(const GameHooks& hooks);
    World& GetWorld() { return *m_world; }
    const AppOptions& Options() const { return m_options; }

private:
    // The engine context this application runs in: made current from construction to destruction.
    std::unique_ptr<EngineContext> m_context;
    EngineContext* m_previousContext;
    AppOptions m_options;
    std::unique_ptr<KeyValueStore> m_store;
    // The player's preferences (`<config dir>/preferences.json`), reached through Preferences::For(world).
    std::unique_ptr<UserPreferences> m_preferences;
    std::unique_ptr<AdService> m_ads;
    std::unique_ptr<AnalyticsService> m_analytics;
    std::unique_ptr<AudioDevice> m_audio;
    std::unique_ptr<Display> m_display;  // null in headless runs without pictures
    std::unique_ptr<World> m_world;
    bool m_paced = false;  // headless run standing in for a window: keep to real time
};

// Registers the engine's own component types (ui, anim, physics, audio, render ...).
void RegisterEngineComponents();

}  // namespace slipway
