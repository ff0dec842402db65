#pragma once
// Model: one glTF file read into the engine's frame: its node tree, one Mesh per glTF mesh (a sub-mesh
// per primitive, each carrying its material), and the whole file flattened into one Mesh.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Mesh.hpp"
#include "engine/scene/ModelSource.hpp"

namespace slipway {

struct ModelNode {
    std::string name;  // the file's name, or "node<index>" for an unnamed node
    int parent = -1;
    std::vector<int> children;
    // Local pose relative to the parent, engine frame.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::mat4 local{1.0f};
    int mesh = -1;  // index into Model::meshes
};

class Model {
public:
    static constexpr const char* kAssetType = "Model";

    std::string path;                           // content path of the file
    std::vector<ModelNode> nodes;               // in file order
    std::vector<int> roots;                     // the default scene's roots, in order
    std::vector<std::shared_ptr<Mesh>> meshes;  // per glTF mesh; empty meshes where nothing could be read
    std::shared_ptr<Mesh> whole;  // every node's mesh with its node transform, in the model's frame
    // Every problem found while reading, "<file>:<gltf pointer>: <what>" (already logged once).
    std::vector<std::string> errors;

    // The first node with that name, or -1.
    int FindNode(std::string_view name) const;
    ModelTreeInfo Tree() const;
};

}  // namespace slipway
