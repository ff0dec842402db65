#pragma once
// Sky: a scene's sky and air. Cameras with clearFlags Sky draw it behind everything: a gradient from the
// zenith to a pale horizon, the sun's disc where the scene's directional light comes from, drifting
// clouds, and a far backdrop (a sea to the horizon, low hills and a town line). It also sets the
// hemisphere ambient light (sky colour from above, ground colour from below) in place of the light's
// ambient colour, the distance and height fog (whose colour is the horizon's) and the exposure of the
// tone map. The first enabled Sky of a world is used.
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/Atmosphere.hpp"

namespace slipway::render {

class Sky : public Component {
public:
    Color zenithColor{0.24f, 0.50f, 0.86f, 1.0f};
    Color horizonColor{0.80f, 0.88f, 0.94f, 1.0f};
    Color ambientSkyColor{0.55f, 0.65f, 0.80f, 1.0f};
    Color ambientGroundColor{0.42f, 0.40f, 0.36f, 1.0f};
    float ambientIntensity = 1.0f;
    float sunSize = 1.2f;      // degrees
    float cloudCover = 0.35f;  // 0 clear to 1 overcast
    float cloudSpeed = 2.0f;
    float fogDensity = 0.004f;  // per metre at the base height
    float fogHeightFalloff = 0.06f;
    float fogBaseHeight = 0.0f;
    bool sea = true;
    float seaLevel = -0.5f;
    Color seaColor{0.10f, 0.30f, 0.38f, 1.0f};
    bool hills = true;
    Color hillColor{0.36f, 0.46f, 0.40f, 1.0f};
    bool town = true;
    Color townColor{0.52f, 0.55f, 0.60f, 1.0f};
    float townAzimuth = 60.0f;  // degrees from +Z towards +X
    float townWidth = 50.0f;    // degrees
    float exposure = 1.0f;

    static void Reflect(ComponentBuilder<Sky>& b);

    // Values that cannot draw (negative fog, a non-positive exposure, a cover outside 0..1) are logged
    // and replaced by the defaults.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Atmosphere Describe() const;
};

}  // namespace slipway::render
