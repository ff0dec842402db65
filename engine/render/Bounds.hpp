#pragma once
// An axis-aligned box in a mesh's own space; culling and transparent sorting use it.
#include <glm/glm.hpp>

namespace slipway {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Centre() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
};

}  // namespace slipway
