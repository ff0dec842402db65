/*
 * Collects the build list's scenes and the prefab JSON files, then loads and checks each against a
 * scratch world, gathering problems in the caller's report. A file that fails to load doesn't stop
 * the rest.
 */
#include "engine/scene/ContentValidator.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/World.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/SceneDocument.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/SceneManager.hpp"

namespace slipway {

int ContentValidator::ValidateAll(LoadReport& report) {
    namespace fs = std::filesystem;
    World scratch;
    SceneManager list;
    int checked = 0;
    std::vector<std::string> files;
    if (!list.LoadBuildList("build.json")) report.Add("build.json", "", "the build list is missing or malformed");
    for (int i = 0; i < list.sceneCount(); ++i) files.push_back(list.ScenePath(i));
    std::error_code ec;
    // A missing prefabs folder is not an error; only the scenes are checked then.
    const fs::path prefabs = fs::path(Content::Root()) / "prefabs";
    if (fs::is_directory(prefabs, ec)) {
        std::vector<std::string> found;
        for (auto& e : fs::recursive_directory_iterator(prefabs, ec))
            if (e.is_regular_file() && e.path().extension() == ".json")
                found.push_back(fs::relative(e.path(), Content::Root(), ec).string());
        // Directory order is unspecified, so sorting keeps the reports in the same order between
        // runs.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    for (const auto& f : files) {
        if (f.empty()) continue;
        // Counted before loading, so files that fail are included in the result.
        ++checked;
        auto doc = SceneDocument::Load(f, report);
        if (doc) SceneLoader::Check(scratch, *doc, report);
    }
    return checked;
}

}  // namespace slipway
