#pragma once
// ThumbnailShooter: `slipway --thumbnails DIR` opens every level in turn, lets its opening settle, and saves
// the 3D view without the UI (it reads the frame between the scene pass and the UI pass) as DIR/level_N.jpg,
// small enough for a level card; the first level's view is also kept at the run's size as DIR/yard.jpg for
// the menus' backdrop. scripts/make-thumbnails.sh puts them into content/textures.
#include <optional>
#include <string>

#include "engine/app/Application.hpp"
#include "engine/core/World.hpp"

namespace slipway::game {

class ThumbnailShooter : public WorldSystem {
public:
    static constexpr int kOrder = 50;  // after the scene is drawn, before the UI is painted over it
    static constexpr int kSettleFrames = 90;
    static constexpr int kThumbnailWidth = 480;

    ThumbnailShooter() { order = kOrder; }
    std::string directory;

    void BeginFrame() override;
    void Render() override;
    void OnSceneCleared() override { m_levelSet = false; }
    // 0 once every level is saved, 1 when a picture could not be made; empty while at work.
    std::optional<int> Outcome() const { return m_outcome; }

private:
    int m_level = 1;
    int m_levels = 0;
    int m_frames = 0;
    bool m_levelSet = false;
    bool m_loading = false;
    std::optional<int> m_outcome;
};

// Adds --thumbnails DIR to the command line.
void InstallThumbnails(GameHooks& hooks);

}  // namespace slipway::game
