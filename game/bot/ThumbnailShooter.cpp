#include "game/bot/ThumbnailShooter.hpp"

#include <filesystem>
#include <memory>

#include "engine/core/Log.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screenshot.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/flow/SceneController.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"

namespace slipway::game {
namespace {
constexpr int kGameplayScene = 4;
}

void ThumbnailShooter::BeginFrame() {
    if (m_outcome) return;
    SceneManager& scenes = SceneManager::For(GetWorld());
    if (!m_levelSet) {
        if (!m_loading) {
            scenes.LoadScene(kGameplayScene);
            m_loading = true;
            return;
        }
        if (scenes.activeSceneIndex() != kGameplayScene) return;
        // The scene is in and its starts have not run: the level controller still reads the level to show.
        SceneController* sc = SceneController::instance.Get();
        GameController* gc = GameController::instance.Get();
        LevelsController* levels = gc ? gc->m_levelController.Get() : nullptr;
        if (!sc || !levels) {
            Log::Error("--thumbnails: the gameplay scene has no SceneController or level controller");
            m_outcome = 1;
            return;
        }
        m_levels = levels->totalLevels();
        sc->currentLevel = m_level;
        m_levelSet = true;
        m_loading = false;
        m_frames = 0;
    }
}

void ThumbnailShooter::Render() {
    if (m_outcome || !m_levelSet || ++m_frames < kSettleFrames) return;
    const RenderTarget frame = render::RenderSystem::For(GetWorld()).Frame();
    if (frame.width <= 0 || frame.height <= 0) {
        Log::Error("--thumbnails: this run draws no pictures (no offscreen OpenGL context)");
        m_outcome = 1;
        return;
    }
    const Image view = Screenshot::Capture(frame);
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    const auto save = [this](const Image& image, const std::string& name) {
        const std::string path = (std::filesystem::path(directory) / name).string();
        std::string error;
        if (!image.WriteJpg(path, 85, error)) {
            Log::Error("--thumbnails: {}", error);
            m_outcome = 1;
            return;
        }
        Log::Info("thumbnail {} ({}x{})", path, image.Width(), image.Height());
    };
    if (m_level == 1) save(view, "yard.jpg");
    save(view.Downscaled(kThumbnailWidth), "level_" + std::to_string(m_level) + ".jpg");
    if (m_outcome) return;
    if (m_level >= m_levels) {
        m_outcome = 0;
        return;
    }
    ++m_level;
    m_levelSet = false;  // the next frame loads the scene again for the next level
}

void InstallThumbnails(GameHooks& hooks) {
    auto directory = std::make_shared<std::string>();

    CommandLine::Extend extend = hooks.extendCommandLine;
    hooks.extendCommandLine = [extend, directory](CommandLineOptions& line) {
        if (extend) extend(line);
        line.Text("--thumbnails", *directory,
                  "save each level's opening view without the UI as DIR/level_N.jpg (and DIR/yard.jpg), then "
                  "exit; --size sets the view's size");
    };
    auto adjust = hooks.adjustOptions;
    hooks.adjustOptions = [adjust, directory](AppOptions& options) {
        if (adjust) adjust(options);
        if (directory->empty()) return;
        // Drawn offscreen at a fixed step: the pictures do not depend on the machine's speed.
        options.headless = true;
        options.pictures = true;
    };
    auto ready = hooks.onWorldReady;
    hooks.onWorldReady = [ready, directory](World& world, const AppOptions& app) {
        if (ready) ready(world, app);
        if (directory->empty()) return;
        world.AddSystem<ThumbnailShooter>().directory = *directory;
    };
    auto check = hooks.checkExit;
    hooks.checkExit = [check, directory](World& world) -> std::optional<int> {
        if (check)
            if (auto code = check(world)) return code;
        if (directory->empty()) return std::nullopt;
        const ThumbnailShooter* shooter = world.GetSystem<ThumbnailShooter>();
        return shooter ? shooter->Outcome() : std::optional<int>(1);
    };
}

}  // namespace slipway::game
