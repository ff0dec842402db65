#pragma once
// LensFlare: a glow and rings drawn over the view where its object's light shines. With a directional
// Light on the same object the flare sits at infinity (the sun); otherwise at the object.
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"

namespace slipway::render {

class LensFlare : public Component {
public:
    // 0 hides it; game code lowers it while the light is blocked or makes it flicker.
    float brightness = 1.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // 0 while scenery stands between the main camera and the light, 1 in clear view, fading between;
    // written every frame by the app's flare occlusion, multiplied into the brightness drawn.
    float visibility = 1.0f;

    static void Reflect(ComponentBuilder<LensFlare>& b);
    void SetBrightness(float value) { brightness = value; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace slipway::render
