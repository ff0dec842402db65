#include "engine/scene/SceneDocument.hpp"

#include <fmt/format.h>

#include "engine/content/ContentJson.hpp"
#include "engine/scene/Content.hpp"

namespace slipway {

nlohmann::json ParseJsonWithComments(const std::string& text, const std::string& file, LoadReport& report) {
    auto parsed = ContentJson::Parse<nlohmann::json>(text, file, report);
    return parsed ? std::move(*parsed) : nlohmann::json(nlohmann::json::value_t::discarded);
}

std::shared_ptr<SceneDocument> SceneDocument::Load(const std::string& contentPath, LoadReport& report,
                                                   const std::function<void(float)>& progress) {
    std::string why;
    auto text = Content::ReadText(contentPath, &why);
    if (!text) {
        report.Add(contentPath, "", "cannot be read: " + why);
        return nullptr;
    }
    if (progress) progress(0.3f);
    auto doc = FromString(*text, contentPath, report);
    if (progress) progress(0.9f);
    return doc;
}

std::shared_ptr<SceneDocument> SceneDocument::FromString(const std::string& text, const std::string& label,
                                                         LoadReport& report) {
    auto doc = std::make_shared<SceneDocument>();
    doc->path = label;
    doc->json = ParseJsonWithComments(text, label, report);
    if (doc->json.is_discarded()) return nullptr;
    if (!doc->json.is_object()) {
        report.Add(label, "", "expected an object with \"objects\" (scene) or \"root\" (prefab)");
        return nullptr;
    }
    std::string pointer;
    doc->LoadPrefabsOf(doc->json, label, pointer, report, 0);
    return doc;
}

void SceneDocument::LoadPrefabsOf(const nlohmann::json& node, const std::string& file, std::string& pointer,
                                  LoadReport& report, int depth) {
    if (node.is_object()) {
        auto it = node.find("prefab");
        if (it != node.end() && it->is_string()) {
            const std::string prefabPath = it->get<std::string>();
            if (!prefabs.count(prefabPath)) {
                if (depth > 16) {
                    report.Add(file, pointer + "/prefab",
                               "prefabs nest deeper than 16 levels (a prefab that contains itself?)");
                    prefabs[prefabPath] = nullptr;
                } else {
                    prefabs[prefabPath] = nullptr;  // marks it in progress, which also stops cycles
                    std::string why;
                    auto text = Content::ReadText(prefabPath, &why);
                    if (!text) {
                        report.Add(file, pointer + "/prefab",
                                   fmt::format("prefab '{}' cannot be read: {}", prefabPath, why));
                    } else {
                        auto parsed = ParseJsonWithComments(*text, prefabPath, report);
                        if (!parsed.is_discarded()) {
                            if (!parsed.is_object() || !parsed.contains("root") ||
                                !parsed["root"].is_object()) {
                                report.Add(prefabPath, "", "expected an object with a \"root\" object");
                            } else {
                                std::string inner;
                                LoadPrefabsOf(parsed, prefabPath, inner, report, depth + 1);
                                prefabs[prefabPath] = std::move(parsed);
                            }
                        }
                    }
                }
            }
        }
        // The walk visits every node of the scene: the pointer is one string extended in place rather
        // than a new one per node.
        const size_t at = pointer.size();
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!it->is_structured()) continue;
            pointer.append("/").append(it.key());
            LoadPrefabsOf(*it, file, pointer, report, depth);
            pointer.resize(at);
        }
    } else if (node.is_array()) {
        const size_t at = pointer.size();
        for (size_t i = 0; i < node.size(); ++i) {
            if (!node[i].is_structured()) continue;
            pointer.append("/").append(std::to_string(i));
            LoadPrefabsOf(node[i], file, pointer, report, depth);
            pointer.resize(at);
        }
    }
}

}  // namespace slipway
