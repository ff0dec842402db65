#pragma once
// SceneManager: the build list (content/build.json) and scene switching. A load by build index
// replaces the current scene at the end of the frame, keeping the survivors. An asynchronous load
// reads and parses on a worker thread, reports progress from 0 to 1, and activates on the main thread
// at the end of the first frame after it is ready (and allowed).
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/scene/SceneDocument.hpp"

namespace slipway {

class AsyncSceneLoad {
public:
    float progress() const { return m_progress.load(); }
    bool isDone() const { return m_done.load(); }
    int buildIndex() const { return m_index; }
    // When false, the load stops at 0.9 until set back to true.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::atomic<float> m_progress{0.0f};
    std::atomic<bool> m_done{false};
    int m_index = -1;
    std::future<std::shared_ptr<SceneDocument>> m_future;
    std::shared_ptr<LoadReport> m_report;
};

class SceneManager : public WorldSystem {
public:
    SceneManager() { order = 1000; }
    ~SceneManager() override;
    static SceneManager& For(World& world);
    static SceneManager* Find(World& world);

    // Reads the build list; false (with errors logged) when it is missing or malformed.
    bool LoadBuildList(const std::string& contentPath = "build.json");
    int sceneCount() const { return int(m_scenes.size()); }
    const std::string& ScenePath(int buildIndex) const;
    int activeSceneIndex() const { return m_active; }

    // Switches at the end of this frame. A bad index is refused with a log line.
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex);
    // Loads now (start-up and tests): clears the scene and builds the new one.
    bool LoadSceneNow(int buildIndex);

    // Headless runs set this so an asynchronous load is ready at the first end of frame after it
    // was asked for: the worker still does the reading, but the outcome no longer depends on how fast
    // the machine is, so runs stay reproducible.
    bool waitForAsyncAtEndOfFrame = false;

    // Called after each scene has been built and woken: (build index).
    std::vector<std::function<void(int)>> sceneLoaded;

    void EndFrame() override;

private:
    bool Activate(int buildIndex, const std::shared_ptr<SceneDocument>& doc);
    bool ValidIndex(int buildIndex) const;

    std::vector<std::string> m_scenes;
    int m_active = -1;
    int m_pending = -1;
    std::shared_ptr<AsyncSceneLoad> m_async;
};

}  // namespace slipway
