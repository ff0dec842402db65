#pragma once
// Screen-space ambient occlusion for one camera's view: the opaque meshes' depth drawn again at half the
// view's size, an occlusion estimate per pixel from a small hemisphere of samples around its position
// (normals reconstructed from the depth, the hemisphere turned by a 4x4 tile of rotations), then a
// depth-aware blur exactly one tile wide. The lit shader multiplies the result into its ambient term
// only, so creases and contacts darken in the sky's light while the sun's direct light keeps its
// shadows' own shape.
#include "engine/render/Shader.hpp"

#include <glm/glm.hpp>

#include <cstdint>

namespace slipway {

class SsaoPass {
public:
    // `samples` per pixel: 4 to 16 (outside that range the nearest).
    explicit SsaoPass(int samples = 8);
    ~SsaoPass();
    SsaoPass(const SsaoPass&) = delete;
    SsaoPass& operator=(const SsaoPass&) = delete;

    // Needs a current GL context; false (after a log line) when a program did not build.
    bool Build();
    bool IsReady() const { return m_ready; }
    int Samples() const { return m_samples; }

    // Binds the half-size depth target of a view `viewSize` pixels large, clears it and sets the depth
    // program, its view-projection and the depth state. Returns the model matrix's uniform: the caller
    // draws the opaque meshes (one Shader::Set of it per draw), then calls Resolve. False-y (-1) when the
    // target could not be made; the caller then leaves the view without occlusion.
    int BeginDepth(glm::ivec2 viewSize, const glm::mat4& viewProjection);
    // Occlusion and blur from the depth just drawn, with the camera's projection (perspective or
    // orthographic). Leaves the framebuffer and program bindings to the caller to set again.
    void Resolve(const glm::mat4& projection);
    // The blurred occlusion (R: 1 open, 0 fully enclosed), to be sampled with bilinear filtering.
    void BindResult(int unit) const;
    // Full-screen passes drawn by the last Resolve (for the renderer's counts).
    static constexpr int kPasses = 3;

private:
    void Release();
    bool Ensure(glm::ivec2 size);

    int m_samples;
    bool m_ready = false;
    Shader m_depth, m_occlusion, m_blur;
    int m_depthModel = -1, m_depthViewProjection = -1;
    int m_inverseProjection = -1, m_projection = -1, m_texel = -1, m_shape = -1, m_blurStep = -1;
    unsigned m_vao = 0;
    unsigned m_depthFbo = 0, m_depthTexture = 0;
    unsigned m_fbo[2] = {0, 0}, m_color[2] = {0, 0};
    glm::ivec2 m_size{0};
    std::uint32_t m_generation = 0;
};

}  // namespace slipway
