#pragma once
// How a surface looks: color, main texture with offset and scale, and how it blends.
#include "engine/render/Texture.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace slipway {

enum class RenderMode {
    Opaque,
    Cutout,       // opaque, texels with alpha below alphaCutoff are dropped
    Transparent,  // alpha blended, drawn after opaque geometry from back to front
    Additive,     // added onto what is behind (glows, flares, sparks), drawn with the transparent ones
};

// Draw items point at materials, so one material can be shared by many objects; copying a material
// makes a separate instance (with its own Id) that can be changed without touching the original.
class Material {
public:
    static constexpr const char* kAssetType = "Material";

    explicit Material(std::string name = "Material");
    Material(const Material& other);
    Material& operator=(const Material& other);
    Material(Material&&) = default;
    Material& operator=(Material&&) = default;

    std::string name;
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> mainTexture;  // null draws as white
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
    RenderMode renderMode = RenderMode::Opaque;
    float alphaCutoff = 0.5f;
    bool lit = true;  // false: color * texture, no lighting
    bool doubleSided = false;

    bool IsTransparent() const { return renderMode == RenderMode::Transparent || renderMode == RenderMode::Additive; }
    std::uint32_t Id() const { return m_id; }

private:
    std::uint32_t m_id;
};

}  // namespace slipway
