#include "engine/render/components/Sky.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/render/RenderSystem.hpp"

namespace slipway::render {
namespace {
glm::vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}
}  // namespace

void Sky::Reflect(ComponentBuilder<Sky>& b) {
    SLIPWAY_FIELD(b, zenithColor);
    SLIPWAY_FIELD(b, horizonColor);
    SLIPWAY_FIELD(b, ambientSkyColor);
    SLIPWAY_FIELD(b, ambientGroundColor);
    SLIPWAY_FIELD(b, ambientIntensity);
    SLIPWAY_FIELD(b, sunSize);
    SLIPWAY_FIELD(b, cloudCover);
    SLIPWAY_FIELD(b, cloudSpeed);
    SLIPWAY_FIELD(b, fogDensity);
    SLIPWAY_FIELD(b, fogHeightFalloff);
    SLIPWAY_FIELD(b, fogBaseHeight);
    SLIPWAY_FIELD(b, sea);
    SLIPWAY_FIELD(b, seaLevel);
    SLIPWAY_FIELD(b, seaColor);
    SLIPWAY_FIELD(b, hills);
    SLIPWAY_FIELD(b, hillColor);
    SLIPWAY_FIELD(b, town);
    SLIPWAY_FIELD(b, townColor);
    SLIPWAY_FIELD(b, townAzimuth);
    SLIPWAY_FIELD(b, townWidth);
    SLIPWAY_FIELD(b, exposure);
}

void Sky::Awake() {
    const Sky defaults;
    const std::string& name = GetObject().name();
    const auto check = [&](float& value, float lo, float hi, float fallback, const char* field) {
        if (std::isfinite(value) && value >= lo && value <= hi) return;
        Log::Error("Sky on '{}': {} {} is outside {} to {}; using {}", name, field, value, lo, hi, fallback);
        value = fallback;
    };
    check(ambientIntensity, 0.0f, 100.0f, defaults.ambientIntensity, "ambientIntensity");
    check(sunSize, 0.05f, 20.0f, defaults.sunSize, "sunSize");
    check(cloudCover, 0.0f, 1.0f, defaults.cloudCover, "cloudCover");
    check(cloudSpeed, -1000.0f, 1000.0f, defaults.cloudSpeed, "cloudSpeed");
    check(fogDensity, 0.0f, 10.0f, defaults.fogDensity, "fogDensity");
    check(fogHeightFalloff, 0.0f, 100.0f, defaults.fogHeightFalloff, "fogHeightFalloff");
    check(townWidth, 0.0f, 360.0f, defaults.townWidth, "townWidth");
    check(exposure, 0.01f, 100.0f, defaults.exposure, "exposure");
}

Atmosphere Sky::Describe() const {
    Atmosphere a;
    a.zenithColor = Rgb(zenithColor);
    a.horizonColor = Rgb(horizonColor);
    a.ambientSkyColor = Rgb(ambientSkyColor);
    a.ambientGroundColor = Rgb(ambientGroundColor);
    a.ambientIntensity = ambientIntensity;
    a.sunSize = sunSize;
    a.cloudCover = cloudCover;
    a.cloudSpeed = cloudSpeed;
    a.fogDensity = fogDensity;
    a.fogHeightFalloff = fogHeightFalloff;
    a.fogBaseHeight = fogBaseHeight;
    a.sea = sea;
    a.seaLevel = seaLevel;
    a.seaColor = Rgb(seaColor);
    a.hills = hills;
    a.hillColor = Rgb(hillColor);
    a.town = town;
    a.townColor = Rgb(townColor);
    a.townAzimuth = townAzimuth;
    a.townWidth = townWidth;
    a.exposure = exposure;
    return a;
}

void Sky::OnEnable() {
    RenderSystem::For(GetWorld()).Add(*this);
}

void Sky::OnDisable() {
    if (RenderSystem* system = GetWorld().GetSystem<RenderSystem>()) system->Remove(*this);
}

}  // namespace slipway::render
