#pragma once
// The directional light's depth map: an orthographic view from the light fitted around what a camera
// sees up to a shadow distance, snapped to whole texels so shadows do not crawl as the camera moves.
#include "engine/render/Camera.hpp"

#include <glm/glm.hpp>

#include <cstdint>

namespace slipway {

class ShadowMap {
public:
    explicit ShadowMap(int resolution = 2048);
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    int Resolution() const { return m_resolution; }

    struct Fit {
        glm::mat4 viewProjection{1.0f};
        float texelWorldSize = 0.0f;  // edge of one shadow texel in world units
    };
    // `casterMargin` extends the box towards the light so objects outside the view still cast.
    static Fit FitToCamera(const Camera& camera, float aspect, glm::vec3 lightDirection, float distance,
                           int resolution, float casterMargin = 50.0f);

    // Render thread only. Binds the depth target, sets the viewport and clears it.
    void BeginPass();
    void BindTexture(int unit);

private:
    void Create();

    int m_resolution;
    unsigned m_fbo = 0, m_depth = 0;
    std::uint32_t m_generation = 0;
};

}  // namespace slipway
