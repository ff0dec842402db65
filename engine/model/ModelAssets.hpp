#pragma once
// Joins glTF models to the rest of the engine: the Model asset loader (cached per file), model meshes
// for MeshRenderer ("models/x.glb" whole, "models/x.glb#Node" one node), and the node trees the scene
// loader's "model" field and --validate read through ModelSource.
#include <memory>
#include <string>

#include "engine/model/Model.hpp"

namespace slipway {

class ModelAssets {
public:
    static void RegisterLoaders();
    // The cached model, or null after one log line per problem.
    static std::shared_ptr<Model> LoadModel(const std::string& path);
    // Never null: the whole file or one node's mesh, or the magenta fallback box after a log line.
    static std::shared_ptr<Mesh> LoadMesh(const std::string& modelPath);
};

}  // namespace slipway
