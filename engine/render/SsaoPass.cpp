#include "engine/render/SsaoPass.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/BuiltinShaders.hpp"
#include "engine/render/GpuContext.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace slipway {
namespace {

// World-space reach of the hemisphere near the camera: wide enough to shade under a hull's bilge or
// where a leg stands on the slab, small enough that a box's face does not shade the ground a metre off.
// It grows with depth so that the yard seen from the gameplay camera, 30 to 80 m away, still spans
// several pixels of it.
constexpr float kRadius = 0.8f;
constexpr float kRadiusPerMetre = 0.015f;
// How dark a fully enclosed pixel gets (times the share of samples that see a rise).
constexpr float kStrength = 2.0f;
// Occlusion fades out over the last 40 % before this depth, where the depth grows too coarse.
constexpr float kFadeEnd = 160.0f;
constexpr int kMaxSamples = 16;

const char* const kVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One pixel of the half-size view: its position from the depth, its normal from the neighbours, and the
// share of a hemisphere of samples around it that lies behind what the depth shows there.
const char* const kOcclusionFragment = R"(#version 330 core
uniform sampler2D u_depth;
uniform mat4 u_inverseProjection;
uniform mat4 u_projection;
uniform vec2 u_texel;   // one texel of the target
uniform vec4 u_shape;   // reach at the camera, its growth per metre of depth, strength, fade end
uniform vec3 u_kernel[SAMPLES];
out vec2 o_result;      // openness, view depth

vec3 ViewPosition(vec2 uv, float d) {
    vec4 p = u_inverseProjection * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    return p.xyz / p.w;
}
// Perspective and orthographic projections alike keep depth apart from x and y.
float ViewDepth(float d) {
    float z = d * 2.0 - 1.0;
    return (u_inverseProjection[2][2] * z + u_inverseProjection[3][2]) /
           (u_inverseProjection[2][3] * z + u_inverseProjection[3][3]);
}
// The 16 turns of the hemisphere over a 4x4 tile, in a dithering order so neighbours differ most; the
// blur is exactly one tile wide, which averages the turns away.
const float kTurn[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0,
                                  3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);

void main() {
    ivec2 px = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(u_depth, 0) - 1;
    float d = texelFetch(u_depth, px, 0).r;
    if (d >= 1.0) {  // sky: open, and far from everything for the blur
        o_result = vec2(1.0, ViewDepth(1.0));
        return;
    }
    vec2 uv = gl_FragCoord.xy * u_texel;
    vec3 p = ViewPosition(uv, d);
    // The slope towards the neighbour nearer in depth on each axis, so a pixel on an edge takes its own
    // surface's normal rather than one bridging to the background.
    vec3 l = ViewPosition(uv - vec2(u_texel.x, 0.0), texelFetch(u_depth, max(px - ivec2(1, 0), ivec2(0)), 0).r);
    vec3 r = ViewPosition(uv + vec2(u_texel.x, 0.0), texelFetch(u_depth, min(px + ivec2(1, 0), last), 0).r);
    vec3 b = ViewPosition(uv - vec2(0.0, u_texel.y), texelFetch(u_depth, max(px - ivec2(0, 1), ivec2(0)), 0).r);
    vec3 t = ViewPosition(uv + vec2(0.0, u_texel.y), texelFetch(u_depth, min(px + ivec2(0, 1), last), 0).r);
    vec3 dx = abs(r.z - p.z) < abs(p.z - l.z) ? r - p : p - l;
    vec3 dy = abs(t.z - p.z) < abs(p.z - b.z) ? t - p : p - b;
    vec3 n = normalize(cross(dx, dy));
    if (dot(n, p) > 0.0) n = -n;  // towards the camera
    // A tangent frame around the normal (Duff et al.'s branch-free one), turned by the tile.
    float s = n.z >= 0.0 ? 1.0 : -1.0;
    float a = -1.0 / (s + n.z);
    float k = n.x * n.y * a;
    vec3 t0 = vec3(1.0 + s * n.x * n.x * a, s * k, -s * n.x);
    vec3 b0 = vec3(k, s + n.y * n.y * a, -n.y);
    float turn = kTurn[(px.x & 3) + 4 * (px.y & 3)] * (6.2831853 / 16.0);
    vec3 tx = t0 * cos(turn) + b0 * sin(turn);
    vec3 ty = cross(n, tx);
    // Depth steps grow with distance: a bias that grows with it keeps flat ground from shading itself.
    float radius = u_shape.x + u_shape.y * p.z;
    float bias = 0.03 * radius + 0.002 * p.z;
    vec2 size = vec2(last + 1);
    float occlusion = 0.0;
    for (int i = 0; i < SAMPLES; ++i) {
        vec3 q = p + (tx * u_kernel[i].x + ty * u_kernel[i].y + n * u_kernel[i].z) * radius;
        vec4 c = u_projection * vec4(q, 1.0);
        // The surface seen at the sample's texel, at that texel's centre: at grazing angles one texel
        // spans metres of ground, so comparing depths along the sample's own ray would shade open ground.
        vec2 quv = (floor((c.xy / c.w * 0.5 + 0.5) * size) + 0.5) / size;
        vec3 v = ViewPosition(quv, texture(u_depth, quv).r) - p;
        float dist = length(v);
        // What rises above the pixel's tangent plane shades it, the more the steeper; only within the
        // reach, so a near object in front of a far wall leaves no rim on it.
        float rise = max(dot(v, n) - bias, 0.0) / max(dist, 1e-4);
        float near = 1.0 - smoothstep(radius, 1.5 * radius, dist);
        float inside = step(0.0, quv.x) * step(quv.x, 1.0) * step(0.0, quv.y) * step(quv.y, 1.0);
        occlusion += rise * near * inside;
    }
    // Far away the depth grows coarse: fade out before the end.
    occlusion *= clamp((u_shape.w - p.z) / (0.4 * u_shape.w), 0.0, 1.0);
    o_result = vec2(clamp(1.0 - occlusion * (u_shape.z / float(SAMPLES)), 0.0, 1.0), p.z);
}
)";

// Five taps along one axis, the end ones at half weight: one whole tile of turns. Taps on another
// surface (depth further apart than a share of the pixel's own) are left out, so no occlusion crosses a
// silhouette.
const char* const kBlurFragment = R"(#version 330 core
uniform sampler2D u_source;
uniform ivec2 u_step;
out vec2 o_result;
void main() {
    ivec2 px = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(u_source, 0) - 1;
    vec2 c = texelFetch(u_source, px, 0).rg;
    float tolerance = 0.08 * c.y + 0.05;
    float sum = c.x, weight = 1.0;
    for (int i = -2; i <= 2; ++i) {
        if (i == 0) continue;
        vec2 s = texelFetch(u_source, clamp(px + u_step * i, ivec2(0), last), 0).rg;
        float w = (abs(i) == 2 ? 0.5 : 1.0) * max(0.0, 1.0 - abs(s.y - c.y) / tolerance);
        sum += s.x * w;
        weight += w;
    }
    o_result = vec2(sum / weight, c.y);
}
)";

// Directions over the hemisphere (z up) by the golden angle, denser towards the normal, with lengths
// spread by a second sequence and crowded near the centre, where contacts are.
std::array<glm::vec3, kMaxSamples> Kernel(int samples) {
    std::array<glm::vec3, kMaxSamples> k{};
    for (int i = 0; i < samples; ++i) {
        const float u = (float(i) + 0.5f) / float(samples);
        const float z = std::sqrt(1.0f - u);
        const float r = std::sqrt(u);
        const float phi = float(i) * 2.39996323f;
        const float t = std::fmod(float(i) * 0.618034f + 0.31f, 1.0f);
        const float length = 0.15f + 0.85f * t * t;
        // Lifted off the plane a little so samples at the hemisphere's rim do not graze the surface.
        k[size_t(i)] =
            glm::normalize(glm::vec3(r * std::cos(phi), r * std::sin(phi), std::max(z, 0.15f))) * length;
    }
    return k;
}

}  // namespace

SsaoPass::SsaoPass(int samples) : m_samples(std::clamp(samples, 4, kMaxSamples)) {}

SsaoPass::~SsaoPass() {
    Release();
    if (m_vao && m_generation == GpuContext::Generation()) glDeleteVertexArrays(1, &m_vao);
}

bool SsaoPass::Build() {
    const std::string defines = "#define SAMPLES " + std::to_string(m_samples) + "\n";
    std::string occlusion = kOcclusionFragment;
    occlusion.insert(occlusion.find('\n') + 1, defines);
    m_ready = m_depth.Build("ambient occlusion depth", BuiltinShaders::DepthVertex,
                            BuiltinShaders::DepthFragment) &&
              m_occlusion.Build("ambient occlusion", kVertex, occlusion) &&
              m_blur.Build("ambient occlusion blur", kVertex, kBlurFragment);
    if (!m_ready) {
        Log::Error("render: the ambient occlusion programs did not build; views are drawn without it");
        return false;
    }
    m_depthModel = m_depth.Uniform("u_model");
    m_depthViewProjection = m_depth.Uniform("u_viewProjection");
    m_occlusion.Use();
    Shader::Set(m_occlusion.Uniform("u_depth"), 0);
    const auto kernel = Kernel(m_samples);
    glUniform3fv(m_occlusion.Uniform("u_kernel[0]"), m_samples, glm::value_ptr(kernel[0]));
    m_inverseProjection = m_occlusion.Uniform("u_inverseProjection");
    m_projection = m_occlusion.Uniform("u_projection");
    m_texel = m_occlusion.Uniform("u_texel");
    m_shape = m_occlusion.Uniform("u_shape");
    m_blur.Use();
    Shader::Set(m_blur.Uniform("u_source"), 0);
    m_blurStep = m_blur.Uniform("u_step");
    glUseProgram(0);
    return true;
}

void SsaoPass::Release() {
    if (m_generation == GpuContext::Generation()) {
        if (m_depthFbo) glDeleteFramebuffers(1, &m_depthFbo);
        if (m_depthTexture) glDeleteTextures(1, &m_depthTexture);
        for (int i = 0; i < 2; ++i) {
            if (m_fbo[i]) glDeleteFramebuffers(1, &m_fbo[i]);
            if (m_color[i]) glDeleteTextures(1, &m_color[i]);
        }
    }
    m_depthFbo = m_depthTexture = 0;
    m_fbo[0] = m_fbo[1] = m_color[0] = m_color[1] = 0;
    m_size = glm::ivec2(0);
}

bool SsaoPass::Ensure(glm::ivec2 size) {
    if (m_generation != GpuContext::Generation()) {
        // A new context: the old names mean nothing in it.
        m_depthFbo = m_depthTexture = m_vao = 0;
        m_fbo[0] = m_fbo[1] = m_color[0] = m_color[1] = 0;
        m_size = glm::ivec2(0);
        m_generation = GpuContext::Generation();
    }
    if (!m_vao) glGenVertexArrays(1, &m_vao);
    if (m_depthFbo && size == m_size) return true;
    Release();
    m_size = size;
    const auto texture = [&](unsigned& name, GLint format, GLenum layout, GLenum type, GLint filter) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, format, size.x, size.y, 0, layout, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    };
    bool complete = true;
    texture(m_depthTexture, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST);
    glGenFramebuffers(1, &m_depthFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_depthFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depthTexture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    for (int i = 0; i < 2; ++i) {
        // The result is read with bilinear filtering by the lit shader; the blur reads whole texels.
        texture(m_color[i], GL_RG16F, GL_RG, GL_HALF_FLOAT, GL_LINEAR);
        glGenFramebuffers(1, &m_fbo[i]);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color[i], 0);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (!complete) {
        Log::Error("render: the ambient occlusion buffers {}x{} are incomplete; drawing without it", size.x,
                   size.y);
        Release();
        return false;
    }
    return true;
}

int SsaoPass::BeginDepth(glm::ivec2 viewSize, const glm::mat4& viewProjection) {
    if (!m_ready) return -1;
    const glm::ivec2 size = glm::max((viewSize + 1) / 2, glm::ivec2(1));
    if (!Ensure(size)) return -1;
    glBindFramebuffer(GL_FRAMEBUFFER, m_depthFbo);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    m_depth.Use();
    Shader::Set(m_depthViewProjection, viewProjection);
    return m_depthModel;
}

void SsaoPass::Resolve(const glm::mat4& projection) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_vao);
    glViewport(0, 0, m_size.x, m_size.y);
    glActiveTexture(GL_TEXTURE0);

    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo[0]);
    m_occlusion.Use();
    Shader::Set(m_inverseProjection, glm::inverse(projection));
    Shader::Set(m_projection, projection);
    Shader::Set(m_texel, glm::vec2(1.0f) / glm::vec2(m_size));
    Shader::Set(m_shape, glm::vec4(kRadius, kRadiusPerMetre, kStrength, kFadeEnd));
    glBindTexture(GL_TEXTURE_2D, m_depthTexture);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    m_blur.Use();
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo[1]);
    glBindTexture(GL_TEXTURE_2D, m_color[0]);
    glUniform2i(m_blurStep, 1, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo[0]);
    glBindTexture(GL_TEXTURE_2D, m_color[1]);
    glUniform2i(m_blurStep, 0, 1);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void SsaoPass::BindResult(int unit) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, m_color[0]);
}

}  // namespace slipway
