#include "engine/scene/ContentValidator.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Asset.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/ModelSource.hpp"
#include "engine/scene/SceneDocument.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/SceneManager.hpp"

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

bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Every error line logged while `fn` runs becomes an error of the report (the report's own errors are
// not logged while validating, so nothing is counted twice).
// A line that only repeats an error already in the report (a loader's own log line for what the scene
// reader also reported), or one logged before, is not counted again.
template <typename Fn>
void Counting(LoadReport& report, Fn&& fn) {
    LogCapture log;
    fn();
    std::set<std::string> seen;
    for (const LoadError& e : report.Errors()) seen.insert(e.message);
    for (const auto& line : log.Lines()) {
        if (line.level != LogLevel::Error || !seen.insert(line.text).second) continue;
        report.Add("", "", line.text);
    }
}

}  // namespace

std::string ContentValidator::AssetTypeFor(const std::string& path) {
    if (EndsWith(path, ".rendertexture.json")) return "RenderTexture";
    if (path.rfind("materials/", 0) == 0 && EndsWith(path, ".json")) return "Material";
    if (path.rfind("anim/", 0) == 0 && EndsWith(path, ".json")) return "AnimationClip";
    for (const char* ext : {".png", ".jpg", ".jpeg"})
        if (EndsWith(path, ext)) return "Texture";
    if (EndsWith(path, ".obj")) return "Mesh";
    if (EndsWith(path, ".glb") || EndsWith(path, ".gltf")) return "Model";
    if (EndsWith(path, ".wav") || EndsWith(path, ".ogg")) return "AudioClip";
    if (EndsWith(path, ".ttf")) return "Font";
    return {};
}

int ContentValidator::ValidateAll(LoadReport& report, const std::vector<Check>& extra) {
    namespace fs = std::filesystem;
    const bool logged = report.logErrors;
    report.logErrors = false;
    int checked = 0;
    Counting(report, [&] {
        World scratch;
        SceneManager list;
        std::vector<std::string> files;
        if (!list.LoadBuildList("build.json"))
            report.Add("build.json", "", "the build list is missing or malformed");
        for (int i = 0; i < list.sceneCount(); ++i) files.push_back(list.ScenePath(i));
        // Every file under the folder: prefabs by their place, assets by their kind. Entries that are not
        // files (a FIFO, a device, a link out of the folder) are listed too, so that they are refused here
        // exactly as the game refuses them.
        std::vector<std::string> prefabs, assets;
        std::error_code ec;
        const fs::path root(Content::Root());
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code kind;
            if (it->is_directory(kind)) continue;
            const std::string rel = it->path().lexically_relative(root).generic_string();
            if (kind || rel.empty()) continue;
            if (rel.rfind("prefabs/", 0) == 0 && EndsWith(rel, ".json"))
                prefabs.push_back(rel);
            else if (!AssetTypeFor(rel).empty())
                assets.push_back(rel);
        }
        std::sort(prefabs.begin(), prefabs.end());
        std::sort(assets.begin(), assets.end());
        files.insert(files.end(), prefabs.begin(), prefabs.end());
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
            FindModelPaths(doc->Root(), "", refs);
            for (const auto& [pointer, path] : refs) {
                const auto [file, node] = ModelSource::Split(path);
                auto it = models.find(std::string(file));
                if (it == models.end()) {
                    std::vector<std::string> errors;
                    it =
                        models.emplace(std::string(file), ModelSource::Read(std::string(file), errors)).first;
                    for (const auto& e : errors) report.Add(f, pointer, "model " + e);
                }
                if (node.empty() || !it->second || !nodesChecked.insert(path).second) continue;
                bool found = false;
                const std::string_view wanted = node;  // a structured binding cannot be captured (clang 14)
                auto find = [&](auto& self, const std::vector<ModelNodeInfo>& nodes) -> void {
                    for (const auto& n : nodes) {
                        found = found || (n.name == wanted && n.hasMesh);
                        self(self, n.children);
                    }
                };
                find(find, it->second->roots);
                if (!found)
                    report.Add(f, pointer, fmt::format("model {} has no node '{}' with a mesh", file, node));
            }
        }
        for (const auto& f : assets) {
            const std::string type = AssetTypeFor(f);
            if (!AssetLoaders::Has(type)) continue;  // a kind this build does not load
            ++checked;
            LogCapture log;
            const bool loaded = AssetLoaders::Load(type, f) != nullptr;
            const bool said =
                std::any_of(log.Lines().begin(), log.Lines().end(),
                            [](const LogCapture::Line& l) { return l.level == LogLevel::Error; });
            if (!loaded && !said) report.Add(f, "", "could not be read as " + type);
        }
        for (const Check& c : extra) {
            ++checked;
            c.run(report);
        }
    });
    report.logErrors = logged;
    return checked;
}

}  // namespace slipway
