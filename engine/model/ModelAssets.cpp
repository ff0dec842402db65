#include "engine/model/ModelAssets.hpp"

#include "engine/core/Asset.hpp"
#include "engine/core/Log.hpp"
#include "engine/model/GltfLoader.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/scene/ModelSource.hpp"

namespace slipway {

std::shared_ptr<Model> ModelAssets::LoadModel(const std::string& path) {
    return std::static_pointer_cast<Model>(AssetLoaders::Load(Model::kAssetType, path));
}

std::shared_ptr<Mesh> ModelAssets::LoadMesh(const std::string& modelPath) {
    const auto [file, node] = ModelSource::Split(modelPath);
    auto model = LoadModel(std::string(file));
    if (!model) return GltfLoader::FallbackMesh(modelPath);
    // The mesh keeps its model alive, so other nodes of the same file load from the cache.
    if (node.empty()) {
        if (model->whole->Empty()) {
            Log::Error("model {}: has no triangles to draw; a magenta box stands in", file);
            return GltfLoader::FallbackMesh(modelPath);
        }
        return std::shared_ptr<Mesh>(model, model->whole.get());
    }
    const int index = model->FindNode(node);
    if (index < 0) {
        Log::Error("model {}: no node named '{}'; a magenta box stands in", file, node);
        return GltfLoader::FallbackMesh(modelPath);
    }
    const int mesh = model->nodes[size_t(index)].mesh;
    if (mesh < 0 || model->meshes[size_t(mesh)]->Empty()) {
        Log::Error("model {}: node '{}' has no mesh to draw; a magenta box stands in", file, node);
        return GltfLoader::FallbackMesh(modelPath);
    }
    return std::shared_ptr<Mesh>(model, model->meshes[size_t(mesh)].get());
}

void ModelAssets::RegisterLoaders() {
    AssetLoaders::Register(Model::kAssetType, [](const std::string& path) -> std::shared_ptr<void> {
        std::vector<std::string> errors;
        auto model = GltfLoader::Load(path, errors);
        for (const auto& e : errors) Log::Error("model {}", e);
        if (model) model->errors = std::move(errors);
        return model;
    });
    RenderAssets::SetModelMeshLoader(&ModelAssets::LoadMesh);
    ModelSource::SetReader([](const std::string& path,
                              std::vector<std::string>& errors) -> std::shared_ptr<const ModelTreeInfo> {
        auto model = LoadModel(path);
        if (!model) {
            // Loading logged why; the reader's caller wants the reasons too.
            GltfLoader::Load(path, errors);
            return nullptr;
        }
        errors.insert(errors.end(), model->errors.begin(), model->errors.end());
        auto tree = std::make_shared<ModelTreeInfo>(model->Tree());
        tree->loaded = model;
        return tree;
    });
}

}  // namespace slipway
