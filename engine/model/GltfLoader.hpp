#pragma once
// Reads glTF 2.0 files (.glb and .gltf) from the content folder into a Model, GL-free (any thread).
//
// glTF is right-handed with +Y up and +Z towards the viewer; the engine is left-handed with +Y up and
// +Z forward. A glTF point (x, y, z) is read as the engine's (x, y, -z): positions, normals and tangent
// directions are mirrored in z, tangent handedness is negated, triangle winding reversed, node
// rotations (x, y, z, w) become (-x, -y, z, w) and translations are mirrored. Texture coordinates are
// turned to the engine's bottom-up images (v becomes 1 - v).
//
// A material whose name matches a content file materials/<name>.json uses that material; otherwise
// one is built from the file's metallic-roughness factors and textures. A .gltf may name only plain
// relative files inside the content folder (no absolute paths, no "..", no URIs other than data:).
#include <memory>
#include <string>
#include <vector>

#include "engine/model/Model.hpp"

namespace slipway {

class GltfLoader {
public:
    // Null when the file cannot be read or parsed at all. Otherwise the model, with whatever could not
    // be read left out (a primitive with bad data, a missing texture) and described in `errors` as
    // "<path>:<gltf pointer>: <what>".
    static std::shared_ptr<Model> Load(const std::string& contentPath, std::vector<std::string>& errors);

    // A unit box drawn in magenta: what stands in for a model or node that cannot be drawn.
    static std::shared_ptr<Mesh> FallbackMesh(const std::string& name);
};

}  // namespace slipway
