#include "engine/scene/ContentValidator.hpp"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/World.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/SceneDocument.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/ModelSource.hpp"
#include "engine/scene/SceneManager.hpp"

#include <map>
#include <set>

namespace slipway {
namespace {
// Every string in a scene or prefab that names a model file ("model" fields, model meshes), with the
// JSON pointer where it stands.
void FindModelPaths(const nlohmann::json& j, const std::string& pointer,
                    std::vector<std::pair<std::string, std::string>>& out) {
    if (j.is_string()) {
        if (ModelSource::IsModelPath(j.get<std::string>())) out.emplace_back(pointer, j.get<std::string>());
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) FindModelPaths(j[i], pointer + "/" + std::to_string(i), out);
    } else if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            std::string escaped;
            for (char c : key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
            FindModelPaths(value, pointer + "/" + escaped, out);
        }
    }
}
}  // namespace

int ContentValidator::ValidateAll(LoadReport& report) {
    namespace fs = std::filesystem;
    World scratch;
    SceneManager list;
    int checked = 0;
    std::vector<std::string> files;
    if (!list.LoadBuildList("build.json")) report.Add("build.json", "", "the build list is missing or malformed");
    for (int i = 0; i < list.sceneCount(); ++i) files.push_back(list.ScenePath(i));
    std::error_code ec;
    const fs::path prefabs = fs::path(Content::Root()) / "prefabs";
    if (fs::is_directory(prefabs, ec)) {
        std::vector<std::string> found;
        for (auto& e : fs::recursive_directory_iterator(prefabs, ec))
            if (e.is_regular_file() && e.path().extension() == ".json")
                found.push_back(fs::relative(e.path(), Content::Root(), ec).string());
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    // Each model is read once, its problems reported at the first field naming it.
    std::map<std::string, std::shared_ptr<const ModelTreeInfo>> models;
    std::set<std::string> nodesChecked;
    for (const auto& f : files) {
        if (f.empty()) continue;
        ++checked;
        auto doc = SceneDocument::Load(f, report);
        if (!doc) continue;
        SceneLoader::Check(scratch, *doc, report);
        std::vector<std::pair<std::string, std::string>> refs;
        FindModelPaths(doc->json, "", refs);
        for (const auto& [pointer, path] : refs) {
            const auto [file, node] = ModelSource::Split(path);
            auto it = models.find(std::string(file));
            if (it == models.end()) {
                std::vector<std::string> errors;
                it = models.emplace(std::string(file), ModelSource::Read(std::string(file), errors)).first;
                for (const auto& e : errors) report.Add(f, pointer, "model " + e);
            }
            if (node.empty() || !it->second || !nodesChecked.insert(path).second) continue;
            bool found = false;
            auto find = [&](auto& self, const std::vector<ModelNodeInfo>& list) -> void {
                for (const auto& n : list) {
                    found = found || (n.name == node && n.hasMesh);
                    self(self, n.children);
                }
            };
            find(find, it->second->roots);
            if (!found) report.Add(f, pointer, fmt::format("model {} has no node '{}' with a mesh", file, node));
        }
    }
    return checked;
}

}  // namespace slipway
