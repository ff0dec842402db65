#pragma once
// Reads triangle meshes from Wavefront OBJ files, one sub-mesh per material name.
#include "engine/render/Mesh.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace slipway {

// Understood: v, vt, vn, f (triangles or convex polygons, negative indices allowed) and usemtl;
// o, g, s, l, p and mtllib are accepted and ignored; anything else is an error. OBJ files are
// right-handed, so X is mirrored into the engine's left-handed world and the winding turned to
// match. Faces without normals get flat ones.
class ObjLoader {
public:
    // Never null. On any problem logs "mesh <file>:<line>: <what>" and returns an empty mesh, which
    // draws nothing.
    static std::shared_ptr<Mesh> Load(const std::string& path);
    // On failure returns false, leaves `out` empty and sets `error` to "<sourceName>:<line>: <what>".
    static bool Parse(std::string_view text, std::string_view sourceName, Mesh& out, std::string& error);
};

}  // namespace slipway
