#pragma once
// How a surface looks: base colour and texture with offset and scale, the metallic-roughness maps of a
// physically based surface, emission, and how it blends.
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

    // Physically based surface (glTF's metallic-roughness model). The maps share the main texture's
    // offset and scale; a null map leaves its factor alone. Colour maps (main, emissive) hold sRGB texels,
    // the others linear data.
    float metallic = 0.0f;
    float roughness = 0.7f;
    std::shared_ptr<Texture> normalTexture;  // tangent space, +Y up (glTF convention)
    float normalScale = 1.0f;
    std::shared_ptr<Texture> metallicRoughnessTexture;  // G roughness, B metallic, multiplying the factors
    std::shared_ptr<Texture> occlusionTexture;          // R ambient occlusion
    float occlusionStrength = 1.0f;
    glm::vec3 emissive{0.0f};       // sRGB colour; black emits nothing
    float emissiveStrength = 1.0f;  // multiplier for glows brighter than white
    std::shared_ptr<Texture> emissiveTexture;
    // Water: the normal map (or, without one, the shader's own ripples) scrolls as waves with the texture
    // offset, the sky is reflected by Fresnel over a deep blue-green body, and foam gathers at the edges.
    // The surface is taken as level (its normal up).
    bool water = false;

    bool IsTransparent() const {
        return renderMode == RenderMode::Transparent || renderMode == RenderMode::Additive;
    }
    std::uint32_t Id() const { return m_id; }

private:
    std::uint32_t m_id;
};

}  // namespace slipway
