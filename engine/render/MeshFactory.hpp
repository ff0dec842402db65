#pragma once
// Primitive meshes made in code, centred on the origin, Y up, with outward normals and 0..1 texture
// coordinates that read unmirrored from outside. Sizes default to one unit across.
#include "engine/render/Mesh.hpp"

namespace slipway {

class MeshFactory {
public:
    static Mesh Box(glm::vec3 size = glm::vec3(1.0f));
    // Diameter 2 * radius; `segments` around, `rings` from pole to pole.
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along Y, closed with flat caps.
    static Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // Along Y; `height` is the total including both hemispheres (at least 2 * radius).
    static Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
    // In the XZ plane facing +Y, `subdivisions` cells along each side.
    static Mesh Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
    // In the XY plane facing -Z, i.e. towards a camera that looks along +Z.
    static Mesh Quad(float width = 1.0f, float height = 1.0f);
};

}  // namespace slipway
