#pragma once
// The look of a lens flare: glow elements laid along the line from the light's screen position
// through the centre of the view.
#include "engine/render/Texture.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace slipway {

struct FlareElement {
    float position = 0.0f;  // 0 at the light, 1 at the view's centre, 2 mirrored across it
    float size = 0.2f;      // fraction of the view's height
    glm::vec4 color{1.0f};
    std::shared_ptr<Texture> texture;  // null: a soft round glow
};

// Whether the light is hidden is the caller's call (a ray cast), given to the renderer as the flare
// item's brightness.
class LensFlare {
public:
    std::vector<FlareElement> elements;

    // A bright glow on the light and a few faint rings towards and past the centre.
    static LensFlare Default();
    // The soft round glow used by elements without a texture.
    static const std::shared_ptr<Texture>& GlowTexture();
};

}  // namespace slipway
