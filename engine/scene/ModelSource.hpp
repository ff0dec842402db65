#pragma once
// ModelSource: what the scene loader needs to know about a 3D model file (its node tree) and how
// --validate checks one, without the scene layer depending on the model loader. engine/model installs
// the reader; until then every model reads as missing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathUtil.hpp"

namespace slipway {

struct ModelNodeInfo {
    std::string name;  // unique within its file; unnamed nodes read as "node<index>"
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    bool hasMesh = false;
    std::vector<ModelNodeInfo> children;
};

struct ModelTreeInfo {
    std::vector<ModelNodeInfo> roots;
    // The loaded model behind the tree: while a holder keeps this, the node meshes that the tree's objects
    // draw load from the asset cache instead of reading the file again.
    std::shared_ptr<const void> loaded;
};

class ModelSource {
public:
    // Returns the tree in the engine's frame, or null when the file cannot be read. Every problem found
    // while loading the file (also those that leave a usable tree) is appended to `errors` as
    // "<file>:<gltf pointer>: <what>".
    using Reader = std::function<std::shared_ptr<const ModelTreeInfo>(const std::string& path,
                                                                      std::vector<std::string>& errors)>;
    static void SetReader(Reader reader);
    static std::shared_ptr<const ModelTreeInfo> Read(const std::string& path,
                                                     std::vector<std::string>& errors);

    // "models/x.glb", "x.gltf", optionally followed by "#NodeName".
    static bool IsModelPath(std::string_view path);
    // The file part and the node part ("" for the whole file) of a model path.
    static std::pair<std::string_view, std::string_view> Split(std::string_view path);
};

}  // namespace slipway
