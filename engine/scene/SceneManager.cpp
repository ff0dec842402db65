#include "engine/scene/SceneManager.hpp"
#include "engine/core/FixedLog.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace slipway {

SceneManager::~SceneManager() {
    // The worker writes progress through a raw pointer into the operation, so it must finish
    // first. The valid() test is needed because get() in EndFrame leaves the future empty, and
    // waiting on an empty future is undefined.
    if (m_async && m_async->m_future.valid()) m_async->m_future.wait();
}

SceneManager& SceneManager::For(World& world) {
    if (auto* m = world.GetSystem<SceneManager>()) return *m;
    return world.AddSystem<SceneManager>();
}

SceneManager* SceneManager::Find(World& world) {
    return world.GetSystem<SceneManager>();
}

bool SceneManager::LoadBuildList(const std::string& contentPath) {
    LoadReport report;
    auto text = Content::ReadText(contentPath);
    if (!text) return false;
    auto j = ParseJsonWithComments(*text, contentPath, report);
    if (j.is_discarded()) return false;
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        report.Add(contentPath, "/scenes", "expected an array of scene paths in build order");
        return false;
    }
    // The old list is dropped only once the new file has proved to have a "scenes" array.
    m_scenes.clear();
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
        const auto& s = j["scenes"][i];
        if (!s.is_string()) {
            report.Add(contentPath, fmt::format("/scenes/{}", i), "expected a scene path");
            // An empty path holds the place so that later indices don't shift: in ["a", 5, "c"],
            // "c" keeps index 2 and ValidIndex(1) is false.
            m_scenes.emplace_back();
            continue;
        }
        m_scenes.push_back(s.get<std::string>());
    }
    return report.Ok();
}

const std::string& SceneManager::ScenePath(int buildIndex) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return ValidIndex(buildIndex) ? m_scenes[size_t(buildIndex)] : none;
}

bool SceneManager::ValidIndex(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < int(m_scenes.size()) && !m_scenes[size_t(buildIndex)].empty();
}

void SceneManager::LoadScene(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        Log::Error("LoadScene: build index {} is not in the build list ({} scenes)", buildIndex,
                   m_scenes.size());
        return;
    }
    m_pending = buildIndex;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncSceneLoad>();
    op->m_index = buildIndex;
    if (!ValidIndex(buildIndex)) {
        Log::Error("LoadSceneAsync: build index {} is not in the build list ({} scenes)", buildIndex,
                   m_scenes.size());
        op->m_done = true;
        return op;
    }
    if (m_async && !m_async->isDone()) {
        Log::Error("LoadSceneAsync: a load of scene {} is still running; scene {} is refused",
                   m_async->m_index, buildIndex);
        op->m_done = true;
        return op;
    }
    op->m_report = std::make_shared<LoadReport>();
    const std::string path = m_scenes[size_t(buildIndex)];
    AsyncSceneLoad* raw = op.get();
    auto report = op->m_report;
    // The worker only reads files and parses JSON: no engine state is touched off the main thread.
    op->m_future = std::async(std::launch::async, [path, raw, report] {
        return SceneDocument::Load(path, *report, [raw](float p) { raw->m_progress = p; });
    });
    m_async = op;
    return op;
}

bool SceneManager::Activate(int buildIndex, const std::shared_ptr<SceneDocument>& doc) {
    World& world = GetWorld();
    world.ClearScene();
    m_active = buildIndex;
    Time::MarkLevelLoaded();
    bool ok = doc != nullptr;
    if (doc) {
        LoadReport report;
        SceneLoader::Instantiate(world, *doc, report);
        ok = report.Ok();
    }
    FixedLog::Info("scene {} loaded: {}{}", buildIndex, m_scenes[size_t(buildIndex)],
                   ok ? "" : " (with errors)");
    const auto callbacks = sceneLoaded;
    for (auto& cb : callbacks) cb(buildIndex);
    return ok;
}

bool SceneManager::LoadSceneNow(int buildIndex) {
    if (!ValidIndex(buildIndex)) {
        Log::Error("LoadScene: build index {} is not in the build list ({} scenes)", buildIndex,
                   m_scenes.size());
        return false;
    }
    LoadReport report;
    auto doc = SceneDocument::Load(m_scenes[size_t(buildIndex)], report);
    return Activate(buildIndex, doc) && report.Ok();
}

void SceneManager::EndFrame() {
    if (m_pending >= 0) {
        // Reset before loading, so a LoadScene call made during the load stays pending for the
        // next EndFrame.
        const int index = std::exchange(m_pending, -1);
        LoadSceneNow(index);
        return;  // a plain load in the same frame wins over an async activation; that waits a frame
    }
    if (m_async && !m_async->isDone() && m_async->m_future.valid()) {
        if (waitForAsyncAtEndOfFrame) m_async->m_future.wait();
        // A zero timeout only polls, so an unfinished load doesn't stall the frame.
        if (m_async->m_future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        if (!m_async->allowSceneActivation) {
            // The future isn't consumed here, so each later EndFrame comes back to this test until
            // activation is allowed, with progress held at 0.9 at most.
            m_async->m_progress = std::min(m_async->m_progress.load(), 0.9f);
            return;
        }
        auto doc = m_async->m_future.get();
        // This local reference keeps the operation alive through Activate. Done is set last, so
        // whoever sees it finds the scene already in place.
        auto op = m_async;
        Activate(op->m_index, doc);
        op->m_progress = 1.0f;
        op->m_done = true;
    }
}

}  // namespace slipway
