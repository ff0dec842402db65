#pragma once
// SceneDocument: a scene or prefab file read and parsed, with every prefab it uses (recursively).
// Parsing touches no engine state, so it can run on a worker thread.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/LoadReport.hpp"

namespace slipway {

class SceneDocument {
public:
    // Reads `contentPath` and its prefabs. Returns null (errors in `report`) when the file itself
    // cannot be read or parsed; a broken prefab only breaks its instances.
    static std::shared_ptr<SceneDocument> Load(const std::string& contentPath, LoadReport& report,
                                               const std::function<void(float)>& progress = {});
    // Parses text as if it were the file `label` (tests, tools).
    static std::shared_ptr<SceneDocument> FromString(const std::string& text, const std::string& label,
                                                     LoadReport& report);

    std::string path;
    nlohmann::json json;
    // Parsed prefab files by content path; a null json marks a prefab that failed to load.
    std::map<std::string, nlohmann::json> prefabs;

private:
    // `pointer` is where `node` sits in `file`; it grows and shrinks back as the walk goes down and up.
    void LoadPrefabsOf(const nlohmann::json& node, const std::string& file, std::string& pointer,
                       LoadReport& report, int depth);
};

// Parses content JSON (ContentJson: comments allowed, depth limited, an out-of-range number loses only
// that value); when the file is lost, adds the error and returns a discarded value.
nlohmann::json ParseJsonWithComments(const std::string& text, const std::string& file, LoadReport& report);

}  // namespace slipway
