#pragma once
// The renderer's content files: textures (images), materials (JSON), meshes (OBJ files or the built-in
// primitives by name; glTF models through engine/model) and render textures (JSON), with the loaders that
// Asset<T> fields use.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture.hpp"

namespace slipway {

// Material files (content/materials/*.json), every key optional:
//   { "color": [r, g, b, a] | "#rrggbb(aa)", "mainTexture": "textures/deck.png", "offset": [x, y],
//     "scale": [x, y], "transparent": false, "renderMode": "Opaque|Cutout|Transparent|Additive",
//     "alphaCutoff": 0.5, "lit": true, "doubleSided": false, "water": false, "metallic": 0, "roughness": 0.7,
//     "normalTexture": "...", "normalScale": 1, "metallicRoughnessTexture": "...", "occlusionTexture": "...",
//     "occlusionStrength": 1, "emissive": "#rrggbb", "emissiveStrength": 1, "emissiveTexture": "..." }
// "transparent": true is short for renderMode Transparent. A main texture may also name a render texture
// file, whose picture the material then shows.
// Render texture files (*.rendertexture.json): { "width": 512, "height": 512 }.
class RenderAssets {
public:
    // Registers the Texture, Material, Mesh and RenderTexture loaders with AssetLoaders. Loading needs no
    // GL context: GL objects are made on first use.
    static void RegisterLoaders();

    // Fills `out` from a material file's text. Every problem is appended to `errors` as
    // "<name>:<json pointer>: <what>" and leaves that property at its default; false when any was found.
    static bool ParseMaterial(std::string_view text, const std::string& name, Material& out,
                              std::vector<std::string>& errors);
    static bool ParseRenderTexture(std::string_view text, const std::string& name, int& width, int& height,
                                   std::vector<std::string>& errors);

    // "box", "cylinder", "sphere", "capsule", "plane" or "quad" (shared, made once); null for other names.
    static std::shared_ptr<Mesh> BuiltinMesh(std::string_view name);
    static bool IsBuiltinMesh(std::string_view name);
    // A built-in primitive, or an OBJ file through the asset cache. Null (after a log line naming
    // `user` and the name) when neither.
    static std::shared_ptr<Mesh> ResolveMesh(const std::string& nameOrPath, std::string_view user);
    static bool IsRenderTexturePath(std::string_view path);

    // Model files ("models/x.glb", "models/x.glb#Node", see ModelSource::IsModelPath) are read by
    // engine/model, which installs this loader; it never returns null (a fallback stands in for a bad file).
    using ModelMeshLoader = std::shared_ptr<Mesh> (*)(const std::string& path);
    static void SetModelMeshLoader(ModelMeshLoader loader);
};

}  // namespace slipway
