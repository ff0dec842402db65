#include "engine/render/Material.hpp"

#include <atomic>

namespace slipway {
namespace {
std::atomic<std::uint32_t> g_nextMaterialId{1};
}

Material::Material(std::string name_) : name(std::move(name_)), m_id(g_nextMaterialId++) {}

Material::Material(const Material& other)
    : name(other.name),
      color(other.color),
      mainTexture(other.mainTexture),
      textureOffset(other.textureOffset),
      textureScale(other.textureScale),
      renderMode(other.renderMode),
      alphaCutoff(other.alphaCutoff),
      lit(other.lit),
      doubleSided(other.doubleSided),
      metallic(other.metallic),
      roughness(other.roughness),
      normalTexture(other.normalTexture),
      normalScale(other.normalScale),
      metallicRoughnessTexture(other.metallicRoughnessTexture),
      occlusionTexture(other.occlusionTexture),
      occlusionStrength(other.occlusionStrength),
      emissive(other.emissive),
      emissiveStrength(other.emissiveStrength),
      emissiveTexture(other.emissiveTexture),
      water(other.water),
      m_id(g_nextMaterialId++) {}

Material& Material::operator=(const Material& other) {
    if (this != &other) {
        const std::uint32_t id = m_id;  // assignment changes the look, not the identity
        // The defaulted move assignment transfers the fields, but it brings the copy's fresh id
        // along, so the saved one has to be put back afterwards.
        Material copy(other);
        *this = std::move(copy);
        m_id = id;
    }
    return *this;
}

}  // namespace slipway
