#pragma once
// RaycastHit: where a ray met a collider.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/physics/PhysicsIds.hpp"

namespace slipway {

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit length, facing the ray's origin (mesh triangles count from both sides)
    float distance = 0.0f;   // metres from the origin along the ray
    ColliderId collider;
    BodyId body;
    uint64_t userData = 0;  // the collider's
    // Mesh colliders only: the triangle hit, and the texture coordinate interpolated across it.
    int triangleIndex = -1;
    bool hasTexCoord = false;
    glm::vec2 texCoord{0.0f};
};

}  // namespace slipway
