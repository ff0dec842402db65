#include "engine/render/ShadowMap.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/GpuContext.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace slipway {

// The size is clamped, so 10000 becomes 8192. Pass Resolution() to FitToCamera, not the number
// asked for, or its texel size will not match the map.
ShadowMap::ShadowMap(int resolution) : m_resolution(std::clamp(resolution, 16, 8192)) {}

ShadowMap::~ShadowMap() {
    if (m_fbo && m_generation == GpuContext::Generation()) {
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteTextures(1, &m_depth);
    }
}

void ShadowMap::Create() {
    // May run in the middle of a camera's pass: leave the bindings as they were.
    GLint previousFramebuffer = 0, previousTexture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGenTextures(1, &m_depth);
    glBindTexture(GL_TEXTURE_2D, m_depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, m_resolution, m_resolution, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering on a comparison sampler gives 2x2 percentage-closer filtering for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depth, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render: shadow map {}x{} is incomplete, shadows will be missing", m_resolution,
                   m_resolution);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    glBindTexture(GL_TEXTURE_2D, GLuint(previousTexture));
    m_generation = GpuContext::Generation();
}

ShadowMap::Fit ShadowMap::FitToCamera(const Camera& camera, float aspect, glm::vec3 lightDirection,
                                      float distance, int resolution, float casterMargin) {
    Camera slice = camera;
    slice.farClip =
        std::clamp(distance, camera.nearClip + 0.01f, std::max(camera.farClip, camera.nearClip + 0.01f));
    const glm::mat4 inverse = glm::inverse(slice.ProjectionMatrix(aspect) * slice.ViewMatrix());
    glm::vec3 corners[8];
    glm::vec3 centre(0.0f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 ndc(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
        const glm::vec4 world = inverse * ndc;
        corners[i] = glm::vec3(world) / world.w;
        centre += corners[i] / 8.0f;
    }
    float radius = 0.0f;
    for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    // Round the radius up so the box (and with it the texel size) only changes in steps.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    const glm::vec3 dir =
        glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Snap the centre to the texel grid in the light's own axes.
    const glm::mat4 rotation = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    const float texel = 2.0f * radius / float(resolution);
    glm::vec3 lightCentre = glm::vec3(rotation * glm::vec4(centre, 1.0f));
    lightCentre.x = std::floor(lightCentre.x / texel) * texel;
    lightCentre.y = std::floor(lightCentre.y / texel) * texel;
    centre = glm::vec3(glm::inverse(rotation) * glm::vec4(lightCentre, 1.0f));

    const glm::vec3 eye = centre - dir * (radius + casterMargin);
    const glm::mat4 view = glm::lookAtLH(eye, centre, up);
    const glm::mat4 projection =
        glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + casterMargin);
    return {projection * view, texel};
}

void ShadowMap::BeginPass() {
    // The old names belong to another context, so they are forgotten, not deleted.
    if (m_generation != GpuContext::Generation()) {
        m_fbo = m_depth = 0;
        Create();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_resolution, m_resolution);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);  // without the test GL writes no depth at all
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindTexture(int unit) {
    // Creation comes before the unit is selected, because Create saves and restores the texture of
    // the unit active at that moment.
    if (m_generation != GpuContext::Generation()) {
        m_fbo = m_depth = 0;
        Create();
    }
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, m_depth);
}

}  // namespace slipway
