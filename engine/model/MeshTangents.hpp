#pragma once
// Tangents for a model's vertices that carry none but whose material bends its normals with a map.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.hpp"

namespace slipway {

// Per-triangle tangents summed at the corners, then made orthogonal to the normal. Tangents follow +u;
// the sign says whether +v (up the picture) runs along cross(tangent, normal) or against it, as the
// renderer rebuilds the bitangent (see Vertex::tangent).
// Works on the vertices from `firstVertex` and the triangles from `firstIndex` on.
void ComputeTangents(std::vector<Vertex>& v, size_t firstVertex, const std::vector<std::uint32_t>& idx,
                     size_t firstIndex);

}  // namespace slipway
