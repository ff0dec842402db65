#include "engine/render/Renderer.hpp"
// The renderer's one Impl: its passes (shadow, SSAO depth, the cameras' views, sky, sprites, particles,
// flares, post) share the GL state it owns, the shader variants and the per-frame draw lists, so they stay
// together here (about 1,300 lines). The quality presets are in RendererSettings.cpp; a next split would move
// the passes into files of their own around a private Impl header, as engine/physics does.

#include "engine/core/Log.hpp"
#include "engine/render/BuiltinShaders.hpp"
#include "engine/render/GpuContext.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/ShadowMap.hpp"
#include "engine/render/SpriteBatch.hpp"
#include "engine/render/SsaoPass.hpp"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>

namespace slipway {
namespace {

constexpr int kMainTextureUnit = 0;
constexpr int kShadowUnit = 1;
constexpr int kNormalUnit = 2;
constexpr int kMetallicRoughnessUnit = 3;
constexpr int kOcclusionUnit = 4;
constexpr int kEmissiveUnit = 5;
constexpr int kSsaoUnit = 6;
// Without an atmosphere the scene keeps a plain look: this exposure puts a white face in full sun of
// intensity 1 a little under white.
constexpr float kDefaultExposure = 1.0f;

using Frustum = std::array<glm::vec4, 6>;

Frustum ExtractFrustum(const glm::mat4& m) {
    const auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                      row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    return planes;
}

// A mesh's bounds placed in the world: the centre and the three half-edges of a box, turned and scaled
// with the object. A long thin mesh (a crane's bridge, a strip of the yard) is culled by it where the
// sphere around it would still reach into the view.
struct WorldBox {
    glm::vec3 centre{0.0f}, x{0.0f}, y{0.0f}, z{0.0f};
};

WorldBox PlaceBox(const Mesh& mesh, const glm::mat4& model) {
    const Bounds& b = mesh.LocalBounds();
    const glm::vec3 e = b.Extents();
    return {glm::vec3(model * glm::vec4(b.Centre(), 1.0f)), glm::vec3(model[0]) * e.x,
            glm::vec3(model[1]) * e.y, glm::vec3(model[2]) * e.z};
}

// How far the box reaches from its centre along `n`.
float Reach(const WorldBox& b, glm::vec3 n) {
    return std::abs(glm::dot(n, b.x)) + std::abs(glm::dot(n, b.y)) + std::abs(glm::dot(n, b.z));
}

bool BoxVisible(const Frustum& planes, const WorldBox& box) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), box.centre) + p.w < -Reach(box, glm::vec3(p))) return false;
    return true;
}

glm::vec4 WorldSphere(const Mesh& mesh, const glm::mat4& model) {
    const Bounds& b = mesh.LocalBounds();
    const glm::vec3 centre = glm::vec3(model * glm::vec4(b.Centre(), 1.0f));
    // The longest matrix axis keeps the sphere large enough under uneven scaling: an extents
    // length of 2 with scale 1, 3, 2 gives radius 6.
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    return {centre, glm::length(b.Extents()) * scale};
}

// Whether anything of the box's shadow can fall inside the planes: the box swept along the light's
// `direction` (the way the light travels) from where it is. It is out only where some plane has the whole
// box behind it and the sweep never turns back towards that plane.
bool ShadowCanReach(const Frustum& planes, const WorldBox& box, glm::vec3 direction) {
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        if (glm::dot(n, box.centre) + p.w < -Reach(box, n) && glm::dot(n, direction) <= 0.0f) return false;
    }
    return true;
}

// A view drawn into a small part of its target (a picture-in-picture), which reuses the shadow map an
// earlier full view of that target drew.
bool IsInset(glm::ivec4 rect, glm::ivec2 size) {
    return float(rect.z) * float(rect.w) < 0.25f * float(size.x) * float(size.y);
}

bool OnLayer(std::uint32_t mask, std::uint32_t layer) {
    return layer < 32 && (mask & (1u << layer)) != 0;
}

float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
glm::vec3 Linear(glm::vec3 srgb) {
    return {SrgbToLinear(std::max(srgb.r, 0.0f)), SrgbToLinear(std::max(srgb.g, 0.0f)),
            SrgbToLinear(std::max(srgb.b, 0.0f))};
}

enum class Blend { None, Alpha, Additive };
enum class Program { None, Standard, Color };

// Shader variant bits.
enum VariantBit : std::uint32_t {
    kUnlit = 1u << 0,
    kCutout = 1u << 1,
    kNormalMap = 1u << 2,
    kMetallicRoughnessMap = 1u << 3,
    kOcclusionMap = 1u << 4,
    kEmissive = 1u << 5,
    kEmissiveMap = 1u << 6,
    kWater = 1u << 7,
    kFog = 1u << 8,
    kMainTexture = 1u << 9,
    kTapsShift = 10,  // two bits: 0, 1, 4 or 9 lookups
    kOcclusionInMetallicRoughness = 1u << 12,
    kSsao = 1u << 13,
};

// `surfaceMaps` false leaves normal, metallic-roughness and occlusion maps out (their factors stay).
std::uint32_t MaterialBits(const Material& m, bool surfaceMaps = true) {
    // Most of the yard's surfaces are plain colours: they skip the texture lookup, one of a software
    // rasteriser's dearest operations.
    std::uint32_t bits = m.mainTexture ? std::uint32_t(kMainTexture) : 0u;
    if (m.renderMode == RenderMode::Cutout) bits |= kCutout;
    if (!m.lit) return bits | kUnlit;
    if (surfaceMaps || m.water) {
        if (m.normalTexture) bits |= kNormalMap;
        if (m.metallicRoughnessTexture) bits |= kMetallicRoughnessMap;
        if (m.occlusionTexture && m.occlusionStrength > 0.0f) {
            bits |= kOcclusionMap;
            // One picture often holds occlusion, roughness and metallic (R, G, B): read it once.
            if (m.occlusionTexture == m.metallicRoughnessTexture) bits |= kOcclusionInMetallicRoughness;
        }
    }
    if (m.emissiveStrength > 0.0f && (m.emissiveTexture || m.emissive != glm::vec3(0.0f))) {
        bits |= kEmissive;
        if (m.emissiveTexture) bits |= kEmissiveMap;
    }
    if (m.water) bits |= kWater;
    return bits;
}

std::string VariantDefines(std::uint32_t bits) {
    static constexpr int kTaps[] = {0, 1, 4, 9};
    std::string d = "#define SHADOW_TAPS " + std::to_string(kTaps[(bits >> kTapsShift) & 3u]) + "\n";
    const std::pair<std::uint32_t, const char*> names[] = {{kUnlit, "UNLIT"},
                                                           {kCutout, "CUTOUT"},
                                                           {kNormalMap, "NORMAL_MAP"},
                                                           {kMetallicRoughnessMap, "METALLIC_ROUGHNESS_MAP"},
                                                           {kOcclusionMap, "OCCLUSION_MAP"},
                                                           {kEmissive, "EMISSIVE"},
                                                           {kEmissiveMap, "EMISSIVE_MAP"},
                                                           {kWater, "WATER"},
                                                           {kFog, "FOG"},
                                                           {kMainTexture, "MAIN_TEXTURE"},
                                                           {kOcclusionInMetallicRoughness, "OCCLUSION_IN_MR"},
                                                           {kSsao, "SSAO"}};
    for (const auto& [bit, name] : names)
        if (bits & bit) d += std::string("#define ") + name + "\n";
    return d;
}

std::string WithDefines(const char* source, const std::string& defines) {
    std::string s = source;
    s.insert(s.find('\n') + 1, defines);
    return s;
}

struct Uniforms {
    int model = -1, normalMatrix = -1, viewProjection = -1, shadowMatrix = -1, shadowNormalBias = -1,
        textureTransform = -1, color = -1, surface = -1, emissive = -1, alphaCutoff = -1, cameraPosition = -1,
        skyAmbient = -1, groundAmbient = -1, directionalOn = -1, toLight = -1, directionalColor = -1,
        shadowOn = -1, shadowStrength = -1, shadowTexel = -1, pointCount = -1, pointMask = -1,
        pointPositionRange = -1, pointColor = -1, exposure = -1, zenithColor = -1, horizonColor = -1,
        fog = -1, ssaoRect = -1;
};

// One off-screen colour buffer with an optional depth buffer and optional multisampling.
struct OffscreenBuffer {
    unsigned fbo = 0, color = 0, depth = 0;
    bool colorIsTexture = true;
    int width = 0, height = 0, samples = 0;
    bool hasDepth = false;
    std::uint32_t generation = 0;

    void Release() {
        if (fbo && generation == GpuContext::Generation()) {
            glDeleteFramebuffers(1, &fbo);
            if (colorIsTexture)
                glDeleteTextures(1, &color);
            else
                glDeleteRenderbuffers(1, &color);
            if (depth) glDeleteRenderbuffers(1, &depth);
        }
        fbo = color = depth = 0;
        width = height = 0;
    }
    // Returns false (after a log line) when the driver refuses the buffer.
    bool Ensure(int w, int h, bool withDepth, int msaa, const char* what) {
        if (fbo && generation == GpuContext::Generation() && w == width && h == height && msaa == samples &&
            withDepth == hasDepth)
            return true;
        if (generation != GpuContext::Generation()) fbo = color = depth = 0;
        Release();
        width = w;
        height = h;
        samples = msaa;
        hasDepth = withDepth;
        generation = GpuContext::Generation();
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        colorIsTexture = msaa <= 1;
        if (colorIsTexture) {
            glGenTextures(1, &color);
            glBindTexture(GL_TEXTURE_2D, color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        } else {
            glGenRenderbuffers(1, &color);
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        }
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            if (msaa > 1)
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaa, GL_DEPTH_COMPONENT24, w, h);
            else
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete) {
            Log::Error("render: the {} buffer {}x{} ({} samples) is incomplete; drawing without it", what, w,
                       h, msaa);
            Release();
        }
        return complete;
    }
    RenderTarget Target() const { return {fbo, width, height}; }
};

}  // namespace

struct Renderer::Impl {
    explicit Impl(const RendererSettings& s)
        : settings(s), shadowMap(s.shadowResolution), ssao(s.ssaoSamples), errorMaterial("error") {
        settings.renderScale = std::clamp(std::isfinite(s.renderScale) ? s.renderScale : 1.0f, 0.5f, 1.0f);
        settings.particleBudget =
            std::clamp(std::isfinite(s.particleBudget) ? s.particleBudget : 1.0f, 0.0f, 1.0f);
        errorMaterial.color = {1.0f, 0.0f, 1.0f, 1.0f};
        errorMaterial.lit = false;
    }

    RendererSettings settings;
    int tapsIndex = 3;  // the shadowed variants' lookups: 1 -> 1, 2 -> 4, 3 -> 9

    // Standard-program variants, built on first use. A software rasteriser may run the code of a skipped
    // branch anyway, so each material pays only for the features it has.
    struct Variant {
        std::uint32_t bits = 0;
        Shader shader;
        Uniforms u;
        std::uint32_t cameraStamp = 0;  // the camera pass whose uniforms it holds
        int lastPointMask = -1, lastDirectionalOn = -1, lastShadowOn = -1;
        // The placement its u_model holds: the yard's areas and a model's parts share one, and setting
        // the same matrices again still makes a software rasteriser upload its constants anew.
        glm::mat4 lastModel{0.0f};
        bool modelSet = false;
    };
    std::vector<std::unique_ptr<Variant>> variants;
    Shader color, depth, sky, seaSky, post[4], bloomBright, bloomBlur;
    int colorViewProjection = -1;
    int depthModel = -1, depthViewProjection = -1;
    unsigned emptyVao = 0;
    std::uint32_t vaoGeneration = 0;
    ShadowMap shadowMap;
    SsaoPass ssao;
    SpriteBatch batch;
    Material errorMaterial;
    RenderStats stats;
    OffscreenBuffer scene, sceneMsaa, bloomA, bloomB;

    std::vector<glm::vec4> spheres;      // around each item, for ordering by depth
    std::vector<WorldBox> boxes;         // each item's bounds, for culling
    std::vector<Frustum> receiverViews;  // the shadow pass's, kept between frames
    std::vector<std::uint32_t> cameraOrder;
    struct OpaqueEntry {
        std::uint64_t key;
        float depth;
        std::uint32_t index;
        std::uint32_t variant;
    };
    std::vector<OpaqueEntry> opaque;
    struct Group {
        std::uint32_t begin, end;
        float nearest;
    };
    std::vector<Group> groups;
    enum class Kind : std::uint8_t { Mesh, Sprite, Particles };
    struct TransparentEntry {
        // View-space z, which grows with distance from the camera.
        float depth;
        Kind kind;
        std::uint32_t index;
    };
    std::vector<TransparentEntry> transparent;

    // This frame's lights.
    const Light* directional = nullptr;
    int pointCount = 0;
    // Points into the queue's lights, so it holds only while that queue is being drawn.
    std::array<const Light*, BuiltinShaders::kMaxPointLights> points{};
    std::array<glm::vec4, BuiltinShaders::kMaxPointLights> pointPositionRange{};
    std::array<glm::vec3, BuiltinShaders::kMaxPointLights> pointColor{};

    // This frame's air.
    const Atmosphere defaultAtmosphere{};
    const Atmosphere* air = &defaultAtmosphere;
    glm::vec3 skyAmbient{0.0f}, groundAmbient{0.0f}, zenith{0.0f}, horizon{0.0f};
    glm::vec4 fog{0.0f};
    float exposure = kDefaultExposure;
    bool fogOn = false;
    float time = 0.0f;

    // This camera's state.
    bool shadowsOn = false;
    bool ssaoOn = false;
    glm::vec4 ssaoRect{0.0f};     // the view's corner in pixels and one over its size
    bool shadowMapDrawn = false;  // this frame, by an earlier camera drawing into shadowMapTarget
    unsigned shadowMapTarget = 0;
    glm::mat4 shadowMatrix{1.0f};
    float shadowNormalBias = 0.0f;
    std::uint32_t cameraStamp = 0;
    glm::vec3 cameraPosition{0.0f};
    Program program = Program::None;
    Variant* current = nullptr;
    Blend blend = Blend::None;
    const Material* lastMaterial = nullptr;
    const Mesh* lastMesh = nullptr;
    glm::mat4 viewProjection{1.0f};

    bool Build();
    Variant* VariantFor(std::uint32_t bits);
    std::uint32_t BitsFor(const Material& m) const;
    void ChooseLights(const RenderQueue& q);
    void ChooseAir(const RenderQueue& q);
    void RenderCamera(const RenderQueue& q, const Camera& camera, const RenderTarget& target);
    void Collect(const RenderQueue& q, const Camera& camera, const glm::mat4& view, const Frustum& frustum,
                 const Texture* feedback);
    void ShadowPass(const RenderQueue& q, const Camera& camera, float aspect, const RenderTarget& target);
    void SsaoDepth(const RenderQueue& q, const Camera& camera, float aspect, glm::ivec4 rect);
    void UseVariant(Variant* v);
    void SetCameraUniforms(Variant& v);
    void UseColor();
    void SetBlend(Blend b);
    void ApplyMaterial(const Material& m);
    void DrawMeshItem(const DrawItem& item, std::uint32_t bits);
    void DrawSky(const Camera& camera, const glm::mat4& inverseViewProjection);
    void DrawSprite(const SpriteItem& s);
    void DrawParticles(const ParticleItem& p, const Camera& camera);
    void DrawFlares(const RenderQueue& q, const Camera& camera, glm::ivec2 size, glm::ivec4 rect);
    void BindEmptyVao();
    void PostPass(const RenderTarget& screen);
};

bool Renderer::Impl::Build() {
    tapsIndex = settings.shadowTaps <= 1 ? 1 : settings.shadowTaps <= 4 ? 2 : 3;
    const std::string noDefines;
    if (!color.Build("color", BuiltinShaders::ColorVertex, BuiltinShaders::ColorFragment) ||
        !depth.Build("depth", BuiltinShaders::DepthVertex, BuiltinShaders::DepthFragment) ||
        !sky.Build("sky", WithDefines(BuiltinShaders::SkyVertex, "#define SKY_PART 1\n"),
                   WithDefines(BuiltinShaders::SkyFragment,
                               std::string("#define SKY_PART 1\n") + BuiltinShaders::Common)) ||
        !seaSky.Build("sky below the horizon", WithDefines(BuiltinShaders::SkyVertex, "#define SKY_PART 2\n"),
                      WithDefines(BuiltinShaders::SkyFragment,
                                  std::string("#define SKY_PART 2\n") + BuiltinShaders::Common)) ||
        !bloomBright.Build("bloom bright pass", BuiltinShaders::PostVertex,
                           BuiltinShaders::BloomBrightFragment) ||
        !bloomBlur.Build("bloom blur", BuiltinShaders::PostVertex, BuiltinShaders::BloomBlurFragment))
        return false;
    for (int i = 0; i < 4; ++i) {
        const std::string defines = std::string("#define FXAA ") + ((i & 1) ? "1" : "0") +
                                    "\n#define BLOOM " + ((i & 2) ? "1" : "0") + "\n";
        if (!post[i].Build("post", BuiltinShaders::PostVertex,
                           WithDefines(BuiltinShaders::PostFragment, defines)))
            return false;
        post[i].Use();
        Shader::Set(post[i].Uniform("u_scene"), 0);
        Shader::Set(post[i].Uniform("u_bloom"), 1);
    }
    // The variants every scene uses, so the first frame does not stall on them.
    for (std::uint32_t bits :
         {0u, std::uint32_t(kUnlit), std::uint32_t(tapsIndex) << kTapsShift, std::uint32_t(kMainTexture)})
        if (!VariantFor(bits)) return false;
    // Without its programs the views are drawn without occlusion (logged), the rest as ever.
    if (settings.ssao) ssao.Build();
    color.Use();
    Shader::Set(color.Uniform("u_mainTexture"), kMainTextureUnit);
    colorViewProjection = color.Uniform("u_viewProjection");
    depthModel = depth.Uniform("u_model");
    depthViewProjection = depth.Uniform("u_viewProjection");
    for (Shader* s : {&bloomBright, &bloomBlur}) {
        s->Use();
        Shader::Set(s->Uniform("u_source"), 0);
    }
    glUseProgram(0);
    return true;
}

Renderer::Impl::Variant* Renderer::Impl::VariantFor(std::uint32_t bits) {
    for (const auto& v : variants)
        if (v->bits == bits) return v->shader.IsValid() ? v.get() : nullptr;
    auto v = std::make_unique<Variant>();
    v->bits = bits;
    const std::string defines = VariantDefines(bits);
    const bool built =
        v->shader.Build("standard", WithDefines(BuiltinShaders::StandardVertex, defines),
                        WithDefines(BuiltinShaders::StandardFragment, defines + BuiltinShaders::Common));
    Variant* result = nullptr;
    if (built) {
        const Shader& p = v->shader;
        const auto u = [&](const char* n) { return p.Uniform(n); };
        v->u = {u("u_model"),
                u("u_normalMatrix"),
                u("u_viewProjection"),
                u("u_shadowMatrix"),
                u("u_shadowNormalBias"),
                u("u_textureTransform"),
                u("u_color"),
                u("u_surface"),
                u("u_emissive"),
                u("u_alphaCutoff"),
                u("u_cameraPosition"),
                u("u_skyAmbient"),
                u("u_groundAmbient"),
                u("u_directionalOn"),
                u("u_toLight"),
                u("u_directionalColor"),
                u("u_shadowOn"),
                u("u_shadowStrength"),
                u("u_shadowTexel"),
                u("u_pointCount"),
                u("u_pointMask"),
                u("u_pointPositionRange[0]"),
                u("u_pointColor[0]"),
                u("u_exposure"),
                u("u_zenithColor"),
                u("u_horizonColor"),
                u("u_fog"),
                u("u_ssaoRect")};
        p.Use();
        Shader::Set(p.Uniform("u_mainTexture"), kMainTextureUnit);
        Shader::Set(p.Uniform("u_shadowMap"), kShadowUnit);
        Shader::Set(p.Uniform("u_normalTexture"), kNormalUnit);
        Shader::Set(p.Uniform("u_metallicRoughnessTexture"), kMetallicRoughnessUnit);
        Shader::Set(p.Uniform("u_occlusionTexture"), kOcclusionUnit);
        Shader::Set(p.Uniform("u_emissiveTexture"), kEmissiveUnit);
        Shader::Set(p.Uniform("u_ssao"), kSsaoUnit);
        result = v.get();
        program = Program::None;
        current = nullptr;
    } else {
        Log::Error("render: standard shader variant {} did not build; its materials draw nothing", bits);
    }
    variants.push_back(std::move(v));
    return result;
}

std::uint32_t Renderer::Impl::BitsFor(const Material& m) const {
    std::uint32_t bits = MaterialBits(m, settings.surfaceMaps);
    if (bits & kUnlit) return bits;
    if (fogOn) bits |= kFog;
    if (shadowsOn) bits |= std::uint32_t(tapsIndex) << kTapsShift;
    // Only surfaces in the occlusion pass's depth take its result.
    if (ssaoOn && m.renderMode == RenderMode::Opaque && !m.water) bits |= kSsao;
    return bits;
}

void Renderer::Impl::ChooseLights(const RenderQueue& q) {
    directional = nullptr;
    pointCount = 0;
    // One directional light shades the scene: the first one that casts shadows, else the first one.
    for (const Light& l : q.Lights()) {
        if (l.type == LightType::Directional) {
            if (!directional || (l.shadows && !directional->shadows)) directional = &l;
        } else if (pointCount < BuiltinShaders::kMaxPointLights) {
            points[size_t(pointCount)] = &l;
            pointPositionRange[size_t(pointCount)] = {l.position, std::max(l.range, 1e-3f)};
            pointColor[size_t(pointCount)] = Linear(l.color) * l.intensity;
            ++pointCount;
        }
    }
}

void Renderer::Impl::ChooseAir(const RenderQueue& q) {
    air = q.hasAtmosphere ? &q.atmosphere : &defaultAtmosphere;
    time = q.time;
    if (q.hasAtmosphere) {
        const Atmosphere& a = q.atmosphere;
        const float k = std::max(a.ambientIntensity, 0.0f);
        skyAmbient = Linear(a.ambientSkyColor) * k;
        groundAmbient = Linear(a.ambientGroundColor) * k;
        zenith = Linear(a.zenithColor);
        horizon = Linear(a.horizonColor);
        fog = {std::max(a.fogDensity, 0.0f), std::max(a.fogHeightFalloff, 0.0f), a.fogBaseHeight, 0.0f};
        fogOn = fog.x > 0.0f;
        exposure = std::isfinite(a.exposure) && a.exposure > 0.0f ? a.exposure : kDefaultExposure;
    } else {
        // Without an atmosphere the ambient light is the same from every side and reflections see it.
        skyAmbient = groundAmbient = zenith = horizon = Linear(q.ambient);
        fog = glm::vec4(0.0f);
        fogOn = false;
        exposure = kDefaultExposure;
    }
}

void Renderer::Impl::SetCameraUniforms(Variant& v) {
    v.cameraStamp = cameraStamp;
    const Uniforms& u = v.u;
    Shader::Set(u.viewProjection, viewProjection);
    Shader::Set(u.cameraPosition, cameraPosition);
    Shader::Set(u.exposure, exposure);
    Shader::Set(u.skyAmbient, skyAmbient);
    Shader::Set(u.groundAmbient, groundAmbient);
    Shader::Set(u.zenithColor, zenith);
    Shader::Set(u.horizonColor, horizon);
    Shader::Set(u.fog, fog);
    Shader::Set(u.ssaoRect, ssaoRect);
    if (directional) {
        const glm::vec3 d = glm::length(directional->direction) > 1e-6f
                                ? glm::normalize(directional->direction)
                                : glm::vec3(0, -1, 0);
        Shader::Set(u.toLight, -d);
        Shader::Set(u.directionalColor, Linear(directional->color) * directional->intensity);
    }
    Shader::Set(u.pointCount, pointCount);
    if (pointCount > 0) {
        glUniform4fv(u.pointPositionRange, pointCount, glm::value_ptr(pointPositionRange[0]));
        glUniform3fv(u.pointColor, pointCount, glm::value_ptr(pointColor[0]));
    }
    if (shadowsOn) {
        Shader::Set(u.shadowMatrix, shadowMatrix);
        Shader::Set(u.shadowNormalBias, shadowNormalBias);
        Shader::Set(u.shadowTexel, glm::vec2(1.0f / float(shadowMap.Resolution())));
        Shader::Set(u.shadowStrength, std::clamp(directional->shadowStrength, 0.0f, 1.0f));
    } else {
        Shader::Set(u.shadowNormalBias, 0.0f);
    }
    v.lastPointMask = v.lastDirectionalOn = v.lastShadowOn = -1;
    v.modelSet = false;
}

void Renderer::Impl::UseVariant(Variant* v) {
    if (program == Program::Standard && current == v) return;
    batch.Flush();
    // A flush binds the batch's own vertex array: the next mesh must bind its own again, even the mesh
    // drawn last (a transparent marker drawn, then a sprite nearer, then the same marker again).
    lastMesh = nullptr;
    v->shader.Use();
    if (v->cameraStamp != cameraStamp) SetCameraUniforms(*v);
    program = Program::Standard;
    current = v;
    lastMaterial = nullptr;
    ++stats.programChanges;
}

void Renderer::Impl::UseColor() {
    if (program == Program::Color) return;
    color.Use();
    Shader::Set(colorViewProjection, viewProjection);
    glDisable(GL_CULL_FACE);
    program = Program::Color;
    current = nullptr;
}

void Renderer::Impl::SetBlend(Blend b) {
    if (b == blend) return;
    batch.Flush();
    blend = b;
    if (b == Blend::None) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Keep destination alpha meaningful so render textures with see-through parts composite well.
    if (b == Blend::Alpha)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void Renderer::Impl::ApplyMaterial(const Material& m) {
    const Uniforms& u = current->u;
    if (current->bits & kMainTexture) m.mainTexture->Bind(kMainTextureUnit);
    if (current->bits & kUnlit) {
        Shader::Set(u.color, m.color);
    } else {
        Shader::Set(u.color, glm::vec4(Linear(glm::vec3(m.color)), m.color.a));
        Shader::Set(u.surface,
                    glm::vec4(std::clamp(m.metallic, 0.0f, 1.0f), std::clamp(m.roughness, 0.0f, 1.0f),
                              m.normalScale, m.occlusionStrength));
        if (current->bits & kEmissive) Shader::Set(u.emissive, Linear(m.emissive) * m.emissiveStrength);
        if (current->bits & (kNormalMap)) m.normalTexture->Bind(kNormalUnit);
        if (current->bits & kMetallicRoughnessMap) m.metallicRoughnessTexture->Bind(kMetallicRoughnessUnit);
        if (current->bits & kOcclusionMap) m.occlusionTexture->Bind(kOcclusionUnit);
        if (current->bits & kEmissiveMap) m.emissiveTexture->Bind(kEmissiveUnit);
    }
    Shader::Set(u.textureTransform, glm::vec4(m.textureScale, m.textureOffset));
    if (current->bits & kCutout) Shader::Set(u.alphaCutoff, m.alphaCutoff);
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    if (m.renderMode == RenderMode::Transparent)
        SetBlend(Blend::Alpha);
    else if (m.renderMode == RenderMode::Additive)
        SetBlend(Blend::Additive);
    else
        SetBlend(Blend::None);
    ++stats.materialChanges;
}

void Renderer::Impl::DrawMeshItem(const DrawItem& item, std::uint32_t bits) {
    const Material* material = item.material ? item.material : &errorMaterial;
    Variant* v = VariantFor(bits);
    if (!v) return;
    UseVariant(v);
    if (material != lastMaterial) {
        ApplyMaterial(*material);
        lastMaterial = material;
    }
    if (item.mesh != lastMesh) {
        item.mesh->Bind();
        lastMesh = item.mesh;
        ++stats.meshChanges;
    }
    const Uniforms& u = v->u;
    if (!v->modelSet || v->lastModel != item.model) {
        Shader::Set(u.model, item.model);
        Shader::Set(u.normalMatrix, glm::transpose(glm::inverse(glm::mat3(item.model))));
        v->lastModel = item.model;
        v->modelSet = true;
    }
    const int directionalOn = directional && OnLayer(directional->cullingMask, item.layer) ? 1 : 0;
    int pointMask = 0;
    for (int i = 0; i < pointCount; ++i)
        if (OnLayer(points[size_t(i)]->cullingMask, item.layer)) pointMask |= 1 << i;
    const int shadowOn = shadowsOn && directionalOn && item.receiveShadows ? 1 : 0;
    if (directionalOn != v->lastDirectionalOn)
        Shader::Set(u.directionalOn, v->lastDirectionalOn = directionalOn);
    if (pointMask != v->lastPointMask) Shader::Set(u.pointMask, v->lastPointMask = pointMask);
    if (shadowOn != v->lastShadowOn) Shader::Set(u.shadowOn, v->lastShadowOn = shadowOn);
    item.mesh->DrawSubMesh(item.subMesh);
    ++stats.drawCalls;
    stats.triangles += item.mesh->SubMeshes()[item.subMesh].indexCount / 3;
}

void Renderer::Impl::BindEmptyVao() {
    // Core profiles draw only with a vertex array bound, even one without attributes.
    if (!emptyVao || vaoGeneration != GpuContext::Generation()) {
        glGenVertexArrays(1, &emptyVao);
        vaoGeneration = GpuContext::Generation();
    }
    glBindVertexArray(emptyVao);
    lastMesh = nullptr;
}

void Renderer::Impl::DrawSky(const Camera& camera, const glm::mat4& inverseViewProjection) {
    batch.Flush();
    program = Program::None;
    current = nullptr;
    SetBlend(Blend::None);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_CLIP_DISTANCE0);
    BindEmptyVao();
    const Atmosphere& a = *air;
    const glm::vec3 skyZenith = Linear(a.zenithColor), skyHorizon = Linear(a.horizonColor);
    glm::vec3 toSun(0.0f, 1.0f, 0.0f), sunColor(0.0f);
    if (directional && glm::length(directional->direction) > 1e-6f) {
        toSun = -glm::normalize(directional->direction);
        sunColor = Linear(directional->color) * directional->intensity;
    }
    const float radius = glm::radians(std::clamp(a.sunSize, 0.05f, 20.0f));
    const float drift = a.cloudSpeed * time / 700.0f;
    // Above the horizon, then below it.
    for (Shader* part : {&sky, &seaSky}) {
        part->Use();
        const auto u = [&](const char* n) { return part->Uniform(n); };
        Shader::Set(u("u_inverseViewProjection"), inverseViewProjection);
        Shader::Set(u("u_cameraPosition"), camera.position);
        Shader::Set(u("u_exposure"), exposure);
        Shader::Set(u("u_zenithColor"), skyZenith);
        Shader::Set(u("u_horizonColor"), skyHorizon);
        Shader::Set(u("u_fog"), glm::vec4(std::max(a.fogDensity, 0.0f), std::max(a.fogHeightFalloff, 0.0f),
                                          a.fogBaseHeight, 0.0f));
        Shader::Set(u("u_toSun"), toSun);
        Shader::Set(u("u_sunColor"), sunColor);
        Shader::Set(u("u_sunDisc"), glm::vec2(std::cos(radius), std::cos(radius * 1.25f)));
        Shader::Set(u("u_clouds"),
                    glm::vec4(std::clamp(a.cloudCover, 0.0f, 1.0f), drift, drift * 0.4f, 0.0f));
        Shader::Set(u("u_cloudColor"), glm::mix(skyHorizon, glm::vec3(1.0f), 0.6f) * 0.8f + sunColor * 0.25f);
        Shader::Set(u("u_sea"), glm::vec4(a.sea ? 1.0f : 0.0f, a.seaLevel, 0.0f, 0.0f));
        Shader::Set(u("u_seaColor"), Linear(a.seaColor) * (0.3f + 0.5f * std::max(toSun.y, 0.0f)));
        Shader::Set(u("u_hillColor"), Linear(a.hillColor));
        Shader::Set(u("u_townColor"), Linear(a.townColor));
        Shader::Set(u("u_backdrop"),
                    glm::vec4(a.hills ? 1.0f : 0.0f, a.town ? 1.0f : 0.0f, glm::radians(a.townAzimuth),
                              glm::radians(std::clamp(a.townWidth, 0.0f, 360.0f)) * 0.5f));
        Shader::Set(u("u_time"), time);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
    }
    glDisable(GL_CLIP_DISTANCE0);
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::DrawSprite(const SpriteItem& s) {
    UseColor();
    SetBlend(s.additive ? Blend::Additive : Blend::Alpha);
    batch.SetTexture(s.texture);
    const float x0 = -s.pivot.x * s.size.x, y0 = -s.pivot.y * s.size.y;
    const float x1 = x0 + s.size.x, y1 = y0 + s.size.y;
    const glm::vec3 corners[4] = {
        glm::vec3(s.model * glm::vec4(x0, y0, 0, 1)), glm::vec3(s.model * glm::vec4(x1, y0, 0, 1)),
        glm::vec3(s.model * glm::vec4(x1, y1, 0, 1)), glm::vec3(s.model * glm::vec4(x0, y1, 0, 1))};
    batch.Quad(corners, glm::vec2(s.uvRect), glm::vec2(s.uvRect) + glm::vec2(s.uvRect.z, s.uvRect.w),
               SpriteBatch::Pack(s.tint));
}

void Renderer::Impl::DrawParticles(const ParticleItem& p, const Camera& camera) {
    UseColor();
    SetBlend(p.additive ? Blend::Additive : Blend::Alpha);
    batch.SetTexture(p.texture ? p.texture : LensFlare::GlowTexture().get());
    const glm::vec3 right = camera.Right(), up = camera.Up();
    const float streak = p.system->Settings().streak;
    for (const Particle& particle : p.system->Particles()) {
        const float h = p.system->SizeOf(particle) * 0.5f;
        const glm::vec3 c = particle.position;
        const glm::u8vec4 particleColor = SpriteBatch::Pack(p.system->ColorOf(particle) * p.tint);
        // A streak runs from where the particle was `streak` seconds ago to where it is, as wide as the
        // particle, turned about its own axis to face the camera; too short to see, it stays round.
        const glm::vec3 trail = particle.velocity * streak;
        const glm::vec3 toCamera =
            camera.projection == Projection::Orthographic ? -camera.Forward() : camera.position - c;
        glm::vec3 side = glm::cross(trail, toCamera);
        const float sideLength = glm::length(side);
        if (streak > 0.0f && glm::length(trail) > h && sideLength > 1e-6f) {
            // A capsule: round caps from the glow's two halves, and between them the glow's middle
            // column stretched, so the whole length is as bright as the spark, fading towards the tail.
            side *= h / sideLength;
            const glm::vec3 along = glm::normalize(trail) * h;
            const glm::vec3 stations[4] = {c - trail - along, c - trail, c, c + along};
            glm::u8vec4 faded = particleColor;
            faded.a = std::uint8_t(particleColor.a / 4);
            const glm::u8vec4 shades[4] = {faded, faded, particleColor, particleColor};
            const float us[4] = {0.0f, 0.5f, 0.5f, 1.0f};
            for (int part = 0; part < 3; ++part) {
                BatchVertex* v = batch.Reserve(6);
                const glm::vec3 a = stations[part], b = stations[part + 1];
                const BatchVertex corners[4] = {{a - side, {us[part], 0.0f}, shades[part]},
                                                {b - side, {us[part + 1], 0.0f}, shades[part + 1]},
                                                {b + side, {us[part + 1], 1.0f}, shades[part + 1]},
                                                {a + side, {us[part], 1.0f}, shades[part]}};
                const int order[6] = {0, 3, 2, 0, 2, 1};
                for (int i = 0; i < 6; ++i) v[i] = corners[order[i]];
            }
            continue;
        }
        const glm::vec3 r = right * h, u = up * h;
        const glm::vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
        batch.Quad(corners, {0, 0}, {1, 1}, particleColor);
    }
}

void Renderer::Impl::Collect(const RenderQueue& q, const Camera& camera, const glm::mat4& view,
                             const Frustum& frustum, const Texture* feedback) {
    opaque.clear();
    transparent.clear();
    groups.clear();
    const auto viewDepth = [&](glm::vec3 p) { return (view * glm::vec4(p, 1.0f)).z; };
    const auto items = q.Items();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh || item.mesh->Empty() || item.subMesh >= item.mesh->SubMeshCount()) continue;
        if (!OnLayer(camera.cullingMask, item.layer) || !BoxVisible(frustum, boxes[i])) {
            ++stats.culled;
            continue;
        }
        const Material* m = item.material ? item.material : &errorMaterial;
        // A camera cannot sample the texture it is drawing into.
        if (feedback && (m->mainTexture.get() == feedback || m->emissiveTexture.get() == feedback)) continue;
        const float d = viewDepth(glm::vec3(spheres[i]));
        if (m->IsTransparent()) {
            transparent.push_back({d, Kind::Mesh, i});
        } else {
            const std::uint32_t bits = BitsFor(*m);
            // Variant, then material, then mesh; ids wrap harmlessly (they only group draws).
            const std::uint64_t key = (std::uint64_t(bits) << 48) |
                                      (std::uint64_t(m->Id() & 0xFFFFFFu) << 24) |
                                      (item.mesh->Id() & 0xFFFFFFu);
            opaque.push_back({key, d - spheres[i].w, i, bits});
        }
    }
    const auto sprites = q.Sprites();
    for (std::uint32_t i = 0; i < sprites.size(); ++i) {
        const SpriteItem& s = sprites[i];
        if (!OnLayer(camera.cullingMask, s.layer) || (feedback && s.texture == feedback)) continue;
        const glm::vec2 centre = (glm::vec2(0.5f) - s.pivot) * s.size;
        transparent.push_back(
            {viewDepth(glm::vec3(s.model * glm::vec4(centre, 0.0f, 1.0f))), Kind::Sprite, i});
    }
    const auto particles = q.Particles();
    for (std::uint32_t i = 0; i < particles.size(); ++i) {
        const ParticleItem& p = particles[i];
        if (!p.system || p.system->Particles().empty() || !OnLayer(camera.cullingMask, p.layer)) continue;
        transparent.push_back({viewDepth(p.system->Position()), Kind::Particles, i});
    }
    std::sort(opaque.begin(), opaque.end(), [](const OpaqueEntry& a, const OpaqueEntry& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.index < b.index;
    });
    // Groups of one variant and material, nearest group first: what is in front fills the depth buffer
    // early and the pixels it hides are never shaded.
    const auto materialOf = [](std::uint64_t key) { return key >> 24; };
    for (std::uint32_t i = 0; i < opaque.size();) {
        std::uint32_t j = i;
        float nearest = opaque[i].depth;
        while (j < opaque.size() && materialOf(opaque[j].key) == materialOf(opaque[i].key))
            nearest = std::min(nearest, opaque[j++].depth);
        groups.push_back({i, j, nearest});
        i = j;
    }
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.nearest != b.nearest ? a.nearest < b.nearest : a.begin < b.begin;
    });
    std::sort(transparent.begin(), transparent.end(),
              [](const TransparentEntry& a, const TransparentEntry& b) {
                  if (a.depth != b.depth) return a.depth > b.depth;
                  if (a.kind != b.kind) return a.kind < b.kind;
                  return a.index < b.index;
              });
}

void Renderer::Impl::ShadowPass(const RenderQueue& q, const Camera& camera, float aspect,
                                const RenderTarget& target) {
    const float distance = std::min(q.shadowDistance, settings.shadowDistance);
    const ShadowMap::Fit fit =
        ShadowMap::FitToCamera(camera, aspect, directional->direction, distance, shadowMap.Resolution());
    // The views whose pixels look the map up (wherever the map's box reaches, also beyond the shadow
    // distance): this one and the insets drawn after it into the same target, which reuse the map. A
    // caster in the box whose shadow falls into none of them is left out: no pixel would show it.
    const glm::vec3 lightDirection = glm::length(directional->direction) > 1e-6f
                                         ? glm::normalize(directional->direction)
                                         : glm::vec3(0.0f, -1.0f, 0.0f);
    receiverViews.clear();
    {
        receiverViews.push_back(ExtractFrustum(viewProjection));
        const glm::ivec2 size(target.width, target.height);
        for (const Camera& other : q.Cameras()) {
            if (&other == &camera || other.target != camera.target || other.depth < camera.depth) continue;
            const glm::ivec4 rect = other.PixelRect(size);
            if (rect.z <= 0 || rect.w <= 0 || !IsInset(rect, size)) continue;
            receiverViews.push_back(
                ExtractFrustum(other.ProjectionMatrix(float(rect.z) / float(rect.w)) * other.ViewMatrix()));
        }
    }
    const auto castsIntoAView = [&](const WorldBox& box) {
        return std::any_of(receiverViews.begin(), receiverViews.end(),
                           [&](const Frustum& f) { return ShadowCanReach(f, box, lightDirection); });
    };
    shadowMap.BeginPass();
    depth.Use();
    program = Program::None;
    current = nullptr;
    Shader::Set(depthViewProjection, fit.viewProjection);
    SetBlend(Blend::None);
    glDisable(GL_CULL_FACE);  // open meshes such as planes and quads must cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    const Frustum frustum = ExtractFrustum(fit.viewProjection);
    const auto items = q.Items();
    const auto casts = [&](std::uint32_t i) {
        const DrawItem& item = items[i];
        if (!item.castShadows || !item.mesh || item.mesh->Empty() ||
            item.subMesh >= item.mesh->SubMeshCount())
            return false;
        if ((item.material && item.material->IsTransparent()) ||
            !OnLayer(directional->cullingMask, item.layer))
            return false;
        return BoxVisible(frustum, boxes[i]) && castsIntoAView(boxes[i]);
    };
    const Mesh* bound = nullptr;
    const glm::mat4* placed = nullptr;
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        if (!casts(i)) continue;
        const DrawItem& item = items[i];
        const SubMesh& part = item.mesh->SubMeshes()[item.subMesh];
        std::uint32_t end = part.firstIndex + part.indexCount;
        ++stats.shadowCasters;
        // Depth alone does not care for materials: the parts of one mesh drawn at one place whose indices
        // follow each other (a model's sub-meshes, one per material) go into one draw.
        while (i + 1 < items.size() && items[i + 1].mesh == item.mesh && items[i + 1].model == item.model &&
               items[i + 1].subMesh < item.mesh->SubMeshCount() &&
               item.mesh->SubMeshes()[items[i + 1].subMesh].firstIndex == end && casts(i + 1)) {
            end += item.mesh->SubMeshes()[items[++i].subMesh].indexCount;
            ++stats.shadowCasters;
        }
        if (item.mesh != bound) {
            item.mesh->Bind();
            bound = item.mesh;
        }
        if (!placed || *placed != item.model) {
            Shader::Set(depthModel, item.model);
            placed = &item.model;
        }
        glDrawElements(GL_TRIANGLES, GLsizei(end - part.firstIndex), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(part.firstIndex) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    lastMesh = nullptr;
    shadowMatrix = fit.viewProjection;
    shadowNormalBias = fit.texelWorldSize * 1.5f;
}

void Renderer::Impl::SsaoDepth(const RenderQueue& q, const Camera& camera, float aspect, glm::ivec4 rect) {
    SetBlend(Blend::None);
    program = Program::None;
    current = nullptr;
    const int model = ssao.BeginDepth({rect.z, rect.w}, viewProjection);
    if (model < 0 || opaque.empty()) {
        ssaoOn = false;
        for (OpaqueEntry& e : opaque) e.variant &= ~std::uint32_t(kSsao);
        return;
    }
    // The opaque draws again, depth only, nearest groups first; cut-out leaves would count as solid.
    const Mesh* bound = nullptr;
    for (const Group& g : groups)
        for (std::uint32_t i = g.begin; i < g.end; ++i) {
            const DrawItem& item = q.Items()[opaque[i].index];
            const Material& m = item.material ? *item.material : errorMaterial;
            if (m.renderMode == RenderMode::Cutout) continue;
            if (m.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            if (item.mesh != bound) {
                item.mesh->Bind();
                bound = item.mesh;
            }
            Shader::Set(model, item.model);
            item.mesh->DrawSubMesh(item.subMesh);
            ++stats.drawCalls;
        }
    lastMesh = nullptr;
    ssao.Resolve(camera.ProjectionMatrix(aspect));
    stats.drawCalls += SsaoPass::kPasses;
    ssaoRect = {float(rect.x), float(rect.y), 1.0f / float(rect.z), 1.0f / float(rect.w)};
}

void Renderer::Impl::DrawFlares(const RenderQueue& q, const Camera& camera, glm::ivec2 size,
                                glm::ivec4 rect) {
    bool begun = false;
    for (const FlareItem& f : q.Flares()) {
        if (!f.flare || f.brightness <= 0.0f || !OnLayer(camera.cullingMask, f.layer)) continue;
        const glm::vec3 world = f.directional && glm::length(f.direction) > 1e-6f
                                    ? camera.position - glm::normalize(f.direction) * (camera.farClip * 0.5f)
                                    : f.position;
        const glm::vec3 s = camera.WorldToScreenPoint(world, size);
        if (s.z <= camera.nearClip) continue;
        // Fade out over the last tenth of the view beyond its edge instead of popping.
        const glm::vec2 rel = (glm::vec2(s) - glm::vec2(rect.x, rect.y)) / glm::vec2(rect.z, rect.w);
        const glm::vec2 outside = glm::max(glm::max(-rel, rel - 1.0f), glm::vec2(0.0f));
        const float fade = std::clamp(1.0f - std::max(outside.x, outside.y) / 0.1f, 0.0f, 1.0f);
        if (fade <= 0.0f) continue;
        if (!begun) {
            batch.Flush();
            color.Use();
            program = Program::Color;
            current = nullptr;
            Shader::Set(colorViewProjection,
                        glm::orthoLH_NO(float(rect.x), float(rect.x + rect.z), float(rect.y),
                                        float(rect.y + rect.w), -1.0f, 1.0f));
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            SetBlend(Blend::Additive);
            begun = true;
        }
        const glm::vec2 light(s);
        const glm::vec2 centre = glm::vec2(rect.x, rect.y) + glm::vec2(rect.z, rect.w) * 0.5f;
        for (const FlareElement& e : f.flare->elements) {
            batch.SetTexture(e.texture ? e.texture.get() : LensFlare::GlowTexture().get());
            const glm::vec2 p = light + (centre - light) * e.position;
            const float h = e.size * float(rect.w) * 0.5f;
            const glm::vec3 corners[4] = {
                {p.x - h, p.y - h, 0}, {p.x + h, p.y - h, 0}, {p.x + h, p.y + h, 0}, {p.x - h, p.y + h, 0}};
            glm::vec4 c = e.color * f.color;
            c.a *= std::min(f.brightness, 1.0f) * fade;
            batch.Quad(corners, {0, 0}, {1, 1}, SpriteBatch::Pack(c));
        }
    }
    if (begun) {
        batch.Flush();
        glEnable(GL_DEPTH_TEST);
    }
}

void Renderer::Impl::RenderCamera(const RenderQueue& q, const Camera& camera, const RenderTarget& target) {
    if (target.width <= 0 || target.height <= 0) return;
    const glm::ivec2 size(target.width, target.height);
    const glm::ivec4 rect = camera.PixelRect(size);
    const float aspect = float(rect.z) / float(rect.w);
    const glm::mat4 view = camera.ViewMatrix();
    viewProjection = camera.ProjectionMatrix(aspect) * view;
    cameraPosition = camera.position;
    const Frustum frustum = ExtractFrustum(viewProjection);
    ++stats.cameras;
    ++cameraStamp;

    shadowsOn = directional && directional->shadows && directional->shadowStrength > 0.0f;
    const bool inset = IsInset(rect, size);
    // Occlusion is for the screen's own views: an inset or a picture on a screen in the yard is too small
    // to show it for the price of its passes.
    ssaoOn = settings.ssao && ssao.IsReady() && !camera.target && !inset;
    Collect(q, camera, view, frustum, camera.target ? camera.target->ColorTexture().get() : nullptr);
    if (shadowsOn && opaque.empty()) {
        // Nothing to receive the shadow: the shadow-free variants, without the pass.
        shadowsOn = false;
        for (OpaqueEntry& e : opaque) e.variant &= ~(3u << kTapsShift);
    }
    // A small inset view (a picture-in-picture of the hook) looks at what the main view's shadow box
    // already holds: it reuses that map rather than drawing the casters again (outside the box it is lit).
    if (shadowsOn && !(inset && shadowMapDrawn && shadowMapTarget == target.framebuffer)) {
        ShadowPass(q, camera, aspect, target);
        shadowMapDrawn = true;
        shadowMapTarget = target.framebuffer;
    }
    if (ssaoOn) SsaoDepth(q, camera, aspect, rect);

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(rect.x, rect.y, rect.z, rect.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glDepthMask(GL_TRUE);
    if (camera.clear == ClearMode::Color) {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear == ClearMode::DepthOnly || camera.clear == ClearMode::Sky) {
        // The sky covers every pixel the meshes leave, so its colour needs no clearing.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    program = Program::None;
    current = nullptr;
    lastMaterial = nullptr;
    lastMesh = nullptr;
    shadowMap.BindTexture(kShadowUnit);
    if (ssaoOn) ssao.BindResult(kSsaoUnit);

    SetBlend(Blend::None);
    for (const Group& g : groups)
        for (std::uint32_t i = g.begin; i < g.end; ++i)
            DrawMeshItem(q.Items()[opaque[i].index], opaque[i].variant);

    if (camera.clear == ClearMode::Sky) DrawSky(camera, glm::inverse(viewProjection));

    glDepthMask(GL_FALSE);
    for (const TransparentEntry& e : transparent) {
        switch (e.kind) {
            case Kind::Mesh: {
                const DrawItem& item = q.Items()[e.index];
                DrawMeshItem(item, BitsFor(item.material ? *item.material : errorMaterial));
                break;
            }
            case Kind::Sprite:
                DrawSprite(q.Sprites()[e.index]);
                break;
            case Kind::Particles:
                DrawParticles(q.Particles()[e.index], camera);
                break;
        }
    }
    batch.Flush();
    DrawFlares(q, camera, size, rect);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::Impl::PostPass(const RenderTarget& screen) {
    batch.Flush();
    SetBlend(Blend::None);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    BindEmptyVao();
    program = Program::None;
    current = nullptr;
    if (sceneMsaa.fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneMsaa.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.fbo);
        glBlitFramebuffer(0, 0, scene.width, scene.height, 0, 0, scene.width, scene.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    const bool bloom = settings.bloom && bloomA.fbo && bloomB.fbo;
    if (bloom) {
        // Bright parts at a quarter of the size, blurred across and then down.
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
        glViewport(0, 0, bloomA.width, bloomA.height);
        bloomBright.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, scene.color);
        Shader::Set(bloomBright.Uniform("u_texel"),
                    glm::vec2(1.0f / float(scene.width), 1.0f / float(scene.height)));
        Shader::Set(bloomBright.Uniform("u_threshold"), std::clamp(settings.bloomThreshold, 0.0f, 0.99f));
        glDrawArrays(GL_TRIANGLES, 0, 3);
        bloomBlur.Use();
        const int step = bloomBlur.Uniform("u_step");
        // Twice across and down, the second time with taps twice as far apart: a wide, soft halo.
        for (float spread : {1.0f, 2.0f}) {
            glBindFramebuffer(GL_FRAMEBUFFER, bloomB.fbo);
            glBindTexture(GL_TEXTURE_2D, bloomA.color);
            Shader::Set(step, glm::vec2(spread / float(bloomA.width), 0.0f));
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindFramebuffer(GL_FRAMEBUFFER, bloomA.fbo);
            glBindTexture(GL_TEXTURE_2D, bloomB.color);
            Shader::Set(step, glm::vec2(0.0f, spread / float(bloomA.height)));
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        stats.drawCalls += 5;
    }
    Shader& p = post[(settings.fxaa ? 1 : 0) | (bloom ? 2 : 0)];
    p.Use();
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glViewport(0, 0, screen.width, screen.height);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloom ? bloomA.color : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.color);
    Shader::Set(p.Uniform("u_texel"), glm::vec2(1.0f / float(scene.width), 1.0f / float(scene.height)));
    Shader::Set(p.Uniform("u_bloomStrength"), settings.bloomStrength);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Compiles shaders at once, so a GL context must be current. After a failure the object remains
// usable, and Render takes the IsReady branch.
Renderer::Renderer(const RendererSettings& settings) : m(std::make_unique<Impl>(settings)) {
    if (!m->Build()) Log::Error("render: built-in shaders failed; the renderer will only clear the screen");
}

Renderer::~Renderer() {
    m->scene.Release();
    m->sceneMsaa.Release();
    m->bloomA.Release();
    m->bloomB.Release();
    if (m->emptyVao && m->vaoGeneration == GpuContext::Generation()) glDeleteVertexArrays(1, &m->emptyVao);
}

bool Renderer::IsReady() const {
    return !m->variants.empty() && m->variants.front()->shader.IsValid() && m->color.IsValid() &&
           m->depth.IsValid() && m->sky.IsValid() && m->seaSky.IsValid() && m->post[3].IsValid();
}

const RendererSettings& Renderer::Settings() const {
    return m->settings;
}

void Renderer::SetAmbientOcclusion(bool on) {
    m->settings.ssao = on;
    if (on && !m->ssao.IsReady()) m->ssao.Build();
}

const RenderStats& Renderer::Stats() const {
    return m->stats;
}

void Renderer::Render(const RenderQueue& q, const RenderTarget& screen) {
    Impl& r = *m;
    r.stats = {};
    r.batch.ResetDrawCalls();
    const auto cameras = q.Cameras();
    if (!IsReady()) {
        glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const auto items = q.Items();
    r.spheres.resize(items.size());
    r.boxes.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        r.spheres[i] = items[i].mesh ? WorldSphere(*items[i].mesh, items[i].model) : glm::vec4(0.0f);
        r.boxes[i] = items[i].mesh ? PlaceBox(*items[i].mesh, items[i].model) : WorldBox{};
    }
    r.ChooseLights(q);
    r.ChooseAir(q);
    r.shadowMapDrawn = false;
    // Every material in the queue gets its variant now, also those out of view: building one takes a
    // software rasteriser tens of milliseconds, which would otherwise land on the frame that turns to it.
    const bool casting = r.directional && r.directional->shadows && r.directional->shadowStrength > 0.0f;
    const Material* warmed = nullptr;
    for (const DrawItem& item : items) {
        const Material* material = item.material ? item.material : &r.errorMaterial;
        if (material == warmed) continue;
        warmed = material;
        std::uint32_t bits = MaterialBits(*material, r.settings.surfaceMaps);
        const bool occluded = r.settings.ssao && r.ssao.IsReady() && !(bits & kUnlit) &&
                              material->renderMode == RenderMode::Opaque && !material->water;
        if (!(bits & kUnlit)) {
            if (r.fogOn) bits |= kFog;
            if (casting) r.VariantFor(bits | (std::uint32_t(r.tapsIndex) << kTapsShift));
            if (casting && occluded) r.VariantFor(bits | (std::uint32_t(r.tapsIndex) << kTapsShift) | kSsao);
        }
        r.VariantFor(bits);
        if (occluded) r.VariantFor(bits | kSsao);
    }

    // Cameras drawing into textures go first so screen cameras can show this frame's pictures.
    r.cameraOrder.resize(cameras.size());
    std::iota(r.cameraOrder.begin(), r.cameraOrder.end(), 0u);
    std::sort(r.cameraOrder.begin(), r.cameraOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
        const bool ta = cameras[a].target != nullptr, tb = cameras[b].target != nullptr;
        if (ta != tb) return ta;
        if (cameras[a].depth != cameras[b].depth) return cameras[a].depth < cameras[b].depth;
        return a < b;
    });

    // Whatever ran before (the immediate-mode pass, the canvas) may have left any state behind.
    glFrontFace(GL_CW);  // left-handed world: front faces are clockwise on screen
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBlendEquation(GL_FUNC_ADD);
    r.blend = Blend::None;
    glDisable(GL_BLEND);

    // Screen cameras draw into the scene buffer when the post pass has work; otherwise straight in.
    const RendererSettings& s = r.settings;
    const bool anyScreenCamera =
        std::any_of(cameras.begin(), cameras.end(), [](const Camera& c) { return c.target == nullptr; });
    const int msaa = s.msaaSamples > 1 ? std::min(s.msaaSamples, 8) : 0;
    bool useScene = anyScreenCamera && screen.width > 0 && screen.height > 0 &&
                    (s.fxaa || s.bloom || msaa > 0 || s.renderScale < 0.999f);
    RenderTarget sceneTarget = screen;
    if (useScene) {
        const int w = std::max(1, int(std::lround(float(screen.width) * s.renderScale)));
        const int h = std::max(1, int(std::lround(float(screen.height) * s.renderScale)));
        useScene = r.scene.Ensure(w, h, msaa == 0, 0, "scene");
        if (useScene && msaa > 0 && !r.sceneMsaa.Ensure(w, h, true, msaa, "multisampled scene")) {
            r.scene.Ensure(w, h, true, 0, "scene");  // go on without multisampling
        }
        if (useScene && s.bloom) {
            const int bw = std::max(1, w / 4), bh = std::max(1, h / 4);
            if (!r.bloomA.Ensure(bw, bh, false, 0, "bloom") || !r.bloomB.Ensure(bw, bh, false, 0, "bloom")) {
                r.bloomA.Release();
                r.bloomB.Release();
            }
        }
        if (useScene) {
            sceneTarget = r.sceneMsaa.fbo ? r.sceneMsaa.Target() : r.scene.Target();
            // Parts no camera draws show black, as on a frame no camera clears.
            glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.framebuffer);
            glViewport(0, 0, sceneTarget.width, sceneTarget.height);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
    for (std::uint32_t index : r.cameraOrder) {
        const Camera& camera = cameras[index];
        r.RenderCamera(q, camera, camera.target ? camera.target->Target() : sceneTarget);
    }
    if (useScene) r.PostPass(screen);

    r.stats.drawCalls += r.batch.DrawCalls();
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glViewport(0, 0, screen.width, screen.height);
    glDisable(GL_BLEND);
    r.blend = Blend::None;
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace slipway
