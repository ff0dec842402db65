#pragma once
// AppOptions: what the command line asks of a run. Defaults are those of a plain `slipway`.
#include <optional>
#include <string>

#include "engine/core/Log.hpp"

namespace slipway {

struct AppOptions {
    bool headless = false;
    std::optional<long long> frames;  // stop after this many frames
    float dt = 1.0f / 60.0f;          // headless frame step, seconds
    int scene = 0;                    // build index to start with
    std::string dataDir;              // empty: the user's data directory
    std::string contentDir;           // empty: the built-in content folder
    std::string script;               // scripted input timeline
    bool validate = false;
    LogLevel logLevel = LogLevel::Info;
    // Window options (used once a window exists).
    bool fullscreen = false;
    int width = 1280, height = 720;
    std::string screenshot;  // write a PNG after the last frame
    bool pictures = false;   // a headless run draws its frames even without --screenshot (offscreen)
    // Shadows of the scene's lights: on, off, or auto (on, with the quality preset's settings).
    enum class Shadows { Auto, On, Off } shadows = Shadows::Auto;
    // Screen-space ambient occlusion: on, off, or auto (as the quality preset has it).
    enum class AmbientOcclusion { Auto, On, Off } ambientOcclusion = AmbientOcclusion::Auto;
    // The picture's quality preset: low, medium, high, or empty for auto (low on a software rasteriser,
    // high with a GPU).
    std::string quality;
    // The 3D pass's size as a fraction of the frame (0.5 to 1); empty: the preset's (1).
    std::optional<float> renderScale;
    // Which of the window and picture options the command line gave: those hold for the run over the
    // player's preferences (and are never written to them); the others come from the preferences.
    bool fullscreenGiven = false, sizeGiven = false, shadowsGiven = false, qualityGiven = false,
         ambientOcclusionGiven = false;
};

}  // namespace slipway
