#pragma once
// Light sources as plain data for one frame: directional (sun) and point lights.
#include <glm/glm.hpp>

#include <cstdint>

namespace slipway {

enum class LightType { Directional, Point };

struct Light {
    LightType type = LightType::Directional;
    glm::vec3 position{0.0f};                // point lights
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // directional: the way the light travels
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;  // point lights reach zero here
    // The first directional light with shadows on casts the frame's shadow map.
    bool shadows = false;
    float shadowStrength = 1.0f;      // 0 no darkening, 1 only ambient light in shadow
    std::uint32_t cullingMask = ~0u;  // layers this light illuminates
};

}  // namespace slipway
