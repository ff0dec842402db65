#pragma once
// Light: a scene object's light source for the renderer: a directional sun (along the object's forward
// axis, optionally casting the frame's shadows and setting the ambient light) or a point light.
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/Light.hpp"

namespace slipway {
template <>
struct EnumNames<LightType> {
    static std::vector<EnumValue> Get() { return {{"Directional", 0}, {"Point", 1}}; }
};
}  // namespace slipway

namespace slipway::render {

class Light : public Component {
public:
    LightType lightType = LightType::Directional;  // not "type": component entries use that key
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    static constexpr float kDefaultIntensity = 1.0f, kDefaultRange = 10.0f;
    float intensity = kDefaultIntensity;
    float range = kDefaultRange;  // point lights reach zero here
    bool shadows = false;
    float shadowStrength = 1.0f;  // 0 no darkening, 1 only ambient light in shadow
    // The frame's ambient light while this is the first enabled directional light.
    Color ambientColor{0.25f, 0.25f, 0.25f, 1.0f};
    int cullingMask = -1;  // layers this light illuminates

    static void Reflect(ComponentBuilder<Light>& b);

    slipway::Light Describe() const;
    void SetIntensity(float value) { intensity = value; }

    // A range or intensity that cannot light anything sensibly is logged and replaced by the default.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace slipway::render
