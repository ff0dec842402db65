#include "engine/app/CommandLine.hpp"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>

namespace slipway {

CommandLineOptions::Option& CommandLineOptions::Option::OneOf(std::vector<std::string> choices) {
    m_choices = std::move(choices);
    return *this;
}

CommandLineOptions::Option& CommandLineOptions::Option::Within(int lo, int hi) {
    m_range = {lo, hi};
    return *this;
}

CommandLineOptions::Option& CommandLineOptions::Option::ValueOptional() {
    m_valueOptional = true;
    return *this;
}

CommandLineOptions::Option& CommandLineOptions::Option::Given(bool& given) {
    m_given = &given;
    return *this;
}

CommandLineOptions::Option& CommandLineOptions::Flag(std::string name, bool& value, std::string help) {
    Option& o = m_options.emplace_back(Option(Option::Kind::Flag, std::move(name), std::move(help)));
    o.m_flag = &value;
    return o;
}

CommandLineOptions::Option& CommandLineOptions::Text(std::string name, std::string& value, std::string help) {
    Option& o = m_options.emplace_back(Option(Option::Kind::Text, std::move(name), std::move(help)));
    o.m_text = &value;
    return o;
}

CommandLineOptions::Option& CommandLineOptions::Integer(std::string name, int& value, std::string help) {
    Option& o = m_options.emplace_back(Option(Option::Kind::Integer, std::move(name), std::move(help)));
    o.m_integer = &value;
    return o;
}

ParseOutcome CommandLine::Parse(int argc, const char* const* argv, AppOptions& out, const Extend& extend) {
    CLI::App app{"Slipway: a shipyard of cranes, arm machines and vehicles, nine levels against the clock.",
                 "slipway"};
    app.set_version_flag("--version", std::string("slipway ") + SLIPWAY_VERSION);
    app.add_flag("--headless", out.headless, "Run without a window or sound device, with a fixed frame step");
    long long frames = -1;
    app.add_option("--frames", frames, "Stop after N frames")->check(CLI::Range(0LL, (1LL << 50)));
    app.add_option("--dt", out.dt, "Headless frame step in seconds (default 1/60)")
        ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--scene", out.scene, "Start with the scene at this build index")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", out.dataDir, "Keep stored settings, logs and screenshots in DIR");
    app.add_option("--content", out.contentDir, "Read content from DIR instead of the built-in folder")
        ->check(CLI::ExistingDirectory);
    app.add_option("--script", out.script, "Play a scripted input timeline (JSON)")->check(CLI::ExistingFile);
    app.add_flag("--validate", out.validate, "Check every scene and prefab, print the errors, and exit");
    std::string level = "info";
    app.add_option("--log-level", level, "info, error or off")
        ->check(CLI::IsMember({"info", "error", "off"}));
    auto* fullscreenFlag = app.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen (F11 toggles)");
    bool windowed = false;
    auto* windowedFlag = app.add_flag("--windowed", windowed, "Start in a window");
    std::string size;
    auto* sizeOption =
        app.add_option("--size", size, "Window size WxH (default: the last one, else 1280x720)");
    app.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame to FILE");
    std::string shadows = "auto";
    auto* shadowsOption = app.add_option("--shadows", shadows,
                                         "on, off or auto (on, with the quality preset's shadow settings)")
                              ->check(CLI::IsMember({"auto", "on", "off"}));
    std::string ssao = "auto";
    auto* ssaoOption =
        app.add_option("--ssao", ssao,
                       "Ambient occlusion: on, off or auto (on for the medium and high presets)")
            ->check(CLI::IsMember({"auto", "on", "off"}));
    std::string quality = "auto";
    auto* qualityOption =
        app.add_option(
               "--quality", quality,
               "Picture quality: low, medium, high or auto (low when rendering in software, high with a GPU)")
            ->check(CLI::IsMember({"auto", "low", "medium", "high"}));
    float renderScale = 0.0f;
    app.add_option("--render-scale", renderScale,
                   "Draw the 3D view at this fraction of the window's size (0.5 to 1)")
        ->check(CLI::Range(0.5f, 1.0f));
    // The game's options, after the engine's (the order --help lists them in).
    CommandLineOptions gameOptions;
    if (extend) extend(gameOptions);
    std::vector<std::pair<const CommandLineOptions::Option*, CLI::Option*>> added;
    for (const CommandLineOptions::Option& o : gameOptions.m_options) {
        CLI::Option* option = nullptr;
        switch (o.m_kind) {
            case CommandLineOptions::Option::Kind::Flag:
                option = app.add_flag(o.m_name, *o.m_flag, o.m_help);
                break;
            case CommandLineOptions::Option::Kind::Text:
                option = app.add_option(o.m_name, *o.m_text, o.m_help);
                break;
            case CommandLineOptions::Option::Kind::Integer:
                option = app.add_option(o.m_name, *o.m_integer, o.m_help);
                break;
        }
        if (o.m_valueOptional) option->expected(0, 1);
        if (!o.m_choices.empty()) option->check(CLI::IsMember(o.m_choices));
        if (o.m_range) option->check(CLI::Range(o.m_range->first, o.m_range->second));
        added.emplace_back(&o, option);
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::fputs(app.help().c_str(), stdout);
        return {false, 0};
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
        return {false, 0};
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "slipway: %s\nRun 'slipway --help' for the options.\n", e.what());
        return {false, 2};
    }
    for (const auto& [o, option] : added)
        if (o->m_given) *o->m_given = option->count() > 0;
    // CLI11's range check lets NaN through (every comparison with it is false).
    if (!std::isfinite(out.dt) || out.dt < 0.0001f || out.dt > 1.0f) {
        std::fprintf(stderr,
                     "slipway: --dt: expected a finite number of seconds from 0.0001 to 1\nRun 'slipway "
                     "--help' for the options.\n");
        return {false, 2};
    }
    // An empty folder name would quietly mean the default folder: the player's own progress.
    if (app.count("--data-dir") > 0 && out.dataDir.empty()) {
        std::fprintf(stderr,
                     "slipway: --data-dir: expected a folder, got an empty name\nRun 'slipway --help' for "
                     "the options.\n");
        return {false, 2};
    }
    if (app.count("--content") > 0 && out.contentDir.empty()) {
        std::fprintf(stderr,
                     "slipway: --content: expected a folder, got an empty name\nRun 'slipway --help' for the "
                     "options.\n");
        return {false, 2};
    }
    if (frames >= 0) out.frames = frames;
    out.quality = quality == "auto" ? std::string() : quality;
    if (renderScale > 0.0f) out.renderScale = renderScale;
    Log::ParseLevel(level, out.logLevel);
    if (windowed) out.fullscreen = false;
    out.fullscreenGiven = fullscreenFlag->count() > 0 || windowedFlag->count() > 0;
    out.sizeGiven = sizeOption->count() > 0;
    out.shadowsGiven = shadowsOption->count() > 0;
    out.qualityGiven = qualityOption->count() > 0;
    out.ambientOcclusionGiven = ssaoOption->count() > 0;
    out.ambientOcclusion = ssao == "on"    ? AppOptions::AmbientOcclusion::On
                           : ssao == "off" ? AppOptions::AmbientOcclusion::Off
                                           : AppOptions::AmbientOcclusion::Auto;
    out.shadows = shadows == "on"    ? AppOptions::Shadows::On
                  : shadows == "off" ? AppOptions::Shadows::Off
                                     : AppOptions::Shadows::Auto;
    if (!size.empty()) {
        int w = 0, h = 0;
        char extra = 0;
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 64 || h < 64 || w > 16384 ||
            h > 16384) {
            std::fprintf(stderr, "slipway: --size: expected WxH such as 1280x720, got '%s'\n", size.c_str());
            return {false, 2};
        }
        out.width = w;
        out.height = h;
    }
    return {true, 0};
}

}  // namespace slipway
