/*
 * Translates a light component into the plain slipway::Light value the renderer uses. Awake
 * replaces an unusable range or intensity, Describe copies the fields with the object's current
 * pose, and the enable hooks add the light to the RenderSystem and take it out again.
 */
#include "engine/render/components/Light.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderSystem.hpp"

namespace slipway::render {

void Light::Reflect(ComponentBuilder<Light>& b) {
    SLIPWAY_FIELD(b, lightType);
    SLIPWAY_FIELD(b, color);
    SLIPWAY_FIELD(b, intensity);
    SLIPWAY_FIELD(b, range);
    SLIPWAY_FIELD(b, shadows);
    SLIPWAY_FIELD(b, shadowStrength);
    SLIPWAY_FIELD(b, ambientColor);
    SLIPWAY_FIELD(b, cullingMask);
    SLIPWAY_METHOD(b, SetIntensity);
}

void Light::Awake() {
    if (!(range > 0.0f)) {
        Log::Error("Light on '{}': range {} must be positive; using {}", GetObject().name(), range,
                   kDefaultRange);
        range = kDefaultRange;
    }
    // Zero is allowed and gives a light that is merely dark; the negated test sends NaN to the
    // default along with negative values.
    if (!(intensity >= 0.0f)) {
        Log::Error("Light on '{}': intensity {} must not be negative; using {}", GetObject().name(),
                   intensity, kDefaultIntensity);
        intensity = kDefaultIntensity;
    }
}

slipway::Light Light::Describe() const {
    slipway::Light l;
    l.type = lightType;
    const Transform& t = transform();
    l.position = t.position();
    l.direction = t.forward();
    // The light's color has three channels, so the alpha of the field is dropped here.
    l.color = {color.r, color.g, color.b};
    l.intensity = intensity;
    l.range = range;
    l.shadows = shadows;
    l.shadowStrength = shadowStrength;
    l.cullingMask = std::uint32_t(cullingMask);
    return l;
}

void Light::OnEnable() {
    RenderSystem::For(GetWorld()).Add(*this);
}

void Light::OnDisable() {
    if (RenderSystem* system = GetWorld().GetSystem<RenderSystem>()) system->Remove(*this);
}

}  // namespace slipway::render
