#pragma once
// RaycastResult: a ray hit as game code sees it: the collider component that was hit, with the point,
// normal, distance and, on mesh colliders, the texture coordinate.
#include <glm/glm.hpp>

namespace slipway {

class Collider;
class Object;
class Rigidbody;

struct RaycastResult {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
    int triangleIndex = -1;          // mesh colliders only
    bool hasTextureCoord = false;
    glm::vec2 textureCoord{0.0f};
};

}  // namespace slipway
