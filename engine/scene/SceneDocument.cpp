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
    doc->LoadPrefabsOf(doc->json, label, "", report, 0);
    return doc;
}

void SceneDocument::LoadPrefabsOf(const nlohmann::json& node, const std::string& file,
                                  const std::string& pointer, LoadReport& report, int depth) {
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
                                LoadPrefabsOf(parsed, prefabPath, "", report, depth + 1);
                                prefabs[prefabPath] = std::move(parsed);
                            }
                        }
                    }
                }
            }
        }
        for (auto& [key, value] : node.items()) {
            if (value.is_structured()) LoadPrefabsOf(value, file, pointer + "/" + key, report, depth);
        }
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i)
            LoadPrefabsOf(node[i], file, pointer + "/" + std::to_string(i), report, depth);
    }
}

}  // namespace slipway
