#pragma once
// The sky a camera clearing to the sky draws, and the air between the camera and what it sees: colours,
// sun disc, clouds, fog and the far backdrop (sea, hills, a town line), as plain data for one frame.
// Colours are sRGB as written in content; the renderer works in linear light.
#include <glm/glm.hpp>

namespace slipway {

struct Atmosphere {
    glm::vec3 zenithColor{0.24f, 0.50f, 0.86f};
    glm::vec3 horizonColor{0.80f, 0.88f, 0.94f};
    // Hemisphere ambient: what an upward face sees of the sky, and a downward face of the ground.
    glm::vec3 ambientSkyColor{0.55f, 0.65f, 0.80f};
    glm::vec3 ambientGroundColor{0.42f, 0.40f, 0.36f};
    float ambientIntensity = 1.0f;
    float sunSize = 1.2f;      // the disc's angular radius, degrees
    float cloudCover = 0.35f;  // 0 clear, 1 overcast
    float cloudSpeed = 2.0f;   // drift, metres a second at the cloud layer
    // Fog: extinction per metre at the fog's base height, thinning upwards by heightFalloff per metre.
    float fogDensity = 0.004f;
    float fogHeightFalloff = 0.06f;
    float fogBaseHeight = 0.0f;
    // The backdrop beyond the yard, drawn in the sky pass: a sea plane to the horizon, hills and a town.
    bool sea = true;
    float seaLevel = -0.5f;
    glm::vec3 seaColor{0.10f, 0.30f, 0.38f};
    bool hills = true;
    glm::vec3 hillColor{0.36f, 0.46f, 0.40f};
    bool town = true;
    glm::vec3 townColor{0.52f, 0.55f, 0.60f};
    float townAzimuth = 60.0f;  // degrees from +Z towards +X where the town line is centred
    float townWidth = 50.0f;    // degrees it spans
    float exposure = 1.0f;
};

}  // namespace slipway
