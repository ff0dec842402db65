#include "engine/render/Renderer.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/BuiltinShaders.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/ShadowMap.hpp"
#include "engine/render/SpriteBatch.hpp"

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

using Frustum = std::array<glm::vec4, 6>;

Frustum ExtractFrustum(const glm::mat4& m) {
    const auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    return planes;
}

bool SphereVisible(const Frustum& planes, const glm::vec4& sphere) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), glm::vec3(sphere)) + p.w < -sphere.w) return false;
    return true;
}

glm::vec4 WorldSphere(const Mesh& mesh, const glm::mat4& model) {
    const Bounds& b = mesh.LocalBounds();
    const glm::vec3 centre = glm::vec3(model * glm::vec4(b.Centre(), 1.0f));
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    return {centre, glm::length(b.Extents()) * scale};
}

bool OnLayer(std::uint32_t mask, std::uint32_t layer) { return layer < 32 && (mask & (1u << layer)) != 0; }

enum class Blend { None, Alpha, Additive };
enum class Program { None, Standard, Color };

}  // namespace

struct Renderer::Impl {
    explicit Impl(const RendererSettings& s) : settings(s), shadowMap(s.shadowResolution), errorMaterial("error") {
        errorMaterial.color = {1.0f, 0.0f, 1.0f, 1.0f};
        errorMaterial.lit = false;
    }

    RendererSettings settings;
    // The standard program twice: with the shadow lookups for cameras that draw shadows, and without them
    // for the rest. A software rasteriser may run a pixel's lookups even where the shader skips them, so
    // a frame without shadows must not carry them at all.
    struct StandardUniforms {
        int model, normalMatrix, viewProjection, shadowMatrix, shadowNormalBias, textureTransform, color, alphaCutoff,
            lit, ambient, directionalOn, toLight, directionalColor, shadowOn, shadowStrength, shadowTexel, pointCount,
            pointMask, pointPositionRange, pointColor;
    };
    Shader shadowed, unshadowed, color, depth;
    StandardUniforms shadowedUniforms{}, unshadowedUniforms{};
    // This camera's standard program and its uniforms.
    Shader* standard = &unshadowed;
    StandardUniforms su{};
    int colorViewProjection = -1;
    int depthModel = -1, depthViewProjection = -1;
    ShadowMap shadowMap;
    SpriteBatch batch;
    Material errorMaterial;
    RenderStats stats;

    std::vector<glm::vec4> spheres;
    std::vector<std::uint32_t> cameraOrder;
    struct OpaqueEntry {
        std::uint64_t key;
        std::uint32_t index;
    };
    std::vector<OpaqueEntry> opaque;
    enum class Kind : std::uint8_t { Mesh, Sprite, Particles };
    struct TransparentEntry {
        float depth;
        Kind kind;
        std::uint32_t index;
    };
    std::vector<TransparentEntry> transparent;

    // This frame's lights.
    const Light* directional = nullptr;
    int pointCount = 0;
    std::array<const Light*, BuiltinShaders::kMaxPointLights> points{};
    std::array<glm::vec4, BuiltinShaders::kMaxPointLights> pointPositionRange{};
    std::array<glm::vec3, BuiltinShaders::kMaxPointLights> pointColor{};

    // This camera's state.
    bool shadowsOn = false;
    Program program = Program::None;
    Blend blend = Blend::None;
    const Material* lastMaterial = nullptr;
    const Mesh* lastMesh = nullptr;
    int lastPointMask = -1, lastDirectionalOn = -1, lastShadowOn = -1;
    glm::mat4 viewProjection{1.0f};

    bool Build();
    void ChooseLights(const RenderQueue& q);
    void RenderCamera(const RenderQueue& q, const Camera& camera, const RenderTarget& screen);
    void Collect(const RenderQueue& q, const Camera& camera, const glm::mat4& view, const Frustum& frustum,
                 const Texture* feedback);
    void ShadowPass(const RenderQueue& q, const Camera& camera, float aspect);
    void UseStandard();
    void UseColor();
    void SetBlend(Blend b);
    void ApplyMaterial(const Material& m);
    void DrawMeshItem(const DrawItem& item);
    void DrawSprite(const SpriteItem& s);
    void DrawParticles(const ParticleItem& p, const Camera& camera);
    void DrawFlares(const RenderQueue& q, const Camera& camera, glm::ivec2 size, glm::ivec4 rect);
};

bool Renderer::Impl::Build() {
    const auto standardProgram = [](Shader& program, const char* name, int taps) {
        std::string fragment = BuiltinShaders::StandardFragment;
        fragment.insert(fragment.find('\n') + 1, "#define SHADOW_TAPS " + std::to_string(taps) + "\n");
        return program.Build(name, BuiltinShaders::StandardVertex, fragment);
    };
    // The filters the shader has.
    const int taps = settings.shadowTaps <= 1 ? 1 : settings.shadowTaps <= 4 ? 4 : 9;
    if (!standardProgram(shadowed, "standard", taps) ||
        !standardProgram(unshadowed, "standard without shadows", 0) ||
        !color.Build("color", BuiltinShaders::ColorVertex, BuiltinShaders::ColorFragment) ||
        !depth.Build("depth", BuiltinShaders::DepthVertex, BuiltinShaders::DepthFragment))
        return false;
    for (Shader* program : {&shadowed, &unshadowed}) {
        const auto u = [&](const char* n) { return program->Uniform(n); };
        (program == &shadowed ? shadowedUniforms : unshadowedUniforms) = {u("u_model"),
                                                                          u("u_normalMatrix"),
                                                                          u("u_viewProjection"),
                                                                          u("u_shadowMatrix"),
                                                                          u("u_shadowNormalBias"),
                                                                          u("u_textureTransform"),
                                                                          u("u_color"),
                                                                          u("u_alphaCutoff"),
                                                                          u("u_lit"),
                                                                          u("u_ambient"),
                                                                          u("u_directionalOn"),
                                                                          u("u_toLight"),
                                                                          u("u_directionalColor"),
                                                                          u("u_shadowOn"),
                                                                          u("u_shadowStrength"),
                                                                          u("u_shadowTexel"),
                                                                          u("u_pointCount"),
                                                                          u("u_pointMask"),
                                                                          u("u_pointPositionRange[0]"),
                                                                          u("u_pointColor[0]")};
        program->Use();
        Shader::Set(program->Uniform("u_mainTexture"), kMainTextureUnit);
        Shader::Set(program->Uniform("u_shadowMap"), kShadowUnit);
    }
    color.Use();
    Shader::Set(color.Uniform("u_mainTexture"), kMainTextureUnit);
    colorViewProjection = color.Uniform("u_viewProjection");
    depthModel = depth.Uniform("u_model");
    depthViewProjection = depth.Uniform("u_viewProjection");
    glUseProgram(0);
    return true;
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
            pointColor[size_t(pointCount)] = l.color * l.intensity;
            ++pointCount;
        }
    }
}

void Renderer::Impl::UseStandard() {
    if (program == Program::Standard) return;
    batch.Flush();
    standard->Use();
    program = Program::Standard;
    lastMaterial = nullptr;
    lastMesh = nullptr;
}

void Renderer::Impl::UseColor() {
    if (program == Program::Color) return;
    color.Use();
    Shader::Set(colorViewProjection, viewProjection);
    glDisable(GL_CULL_FACE);
    program = Program::Color;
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
    if (b == Blend::Alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void Renderer::Impl::ApplyMaterial(const Material& m) {
    (m.mainTexture ? m.mainTexture.get() : Texture::White().get())->Bind(kMainTextureUnit);
    Shader::Set(su.color, m.color);
    Shader::Set(su.textureTransform, glm::vec4(m.textureScale, m.textureOffset));
    Shader::Set(su.alphaCutoff, m.renderMode == RenderMode::Cutout ? m.alphaCutoff : -1.0f);
    Shader::Set(su.lit, m.lit ? 1 : 0);
    if (m.doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    if (m.renderMode == RenderMode::Transparent) SetBlend(Blend::Alpha);
    else if (m.renderMode == RenderMode::Additive) SetBlend(Blend::Additive);
    else SetBlend(Blend::None);
    ++stats.materialChanges;
}

void Renderer::Impl::DrawMeshItem(const DrawItem& item) {
    const Material* material = item.material ? item.material : &errorMaterial;
    if (material != lastMaterial) {
        ApplyMaterial(*material);
        lastMaterial = material;
    }
    if (item.mesh != lastMesh) {
        item.mesh->Bind();
        lastMesh = item.mesh;
        ++stats.meshChanges;
    }
    Shader::Set(su.model, item.model);
    Shader::Set(su.normalMatrix, glm::transpose(glm::inverse(glm::mat3(item.model))));
    const int directionalOn = directional && OnLayer(directional->cullingMask, item.layer) ? 1 : 0;
    int pointMask = 0;
    for (int i = 0; i < pointCount; ++i)
        if (OnLayer(points[size_t(i)]->cullingMask, item.layer)) pointMask |= 1 << i;
    const int shadowOn = shadowsOn && directionalOn && item.receiveShadows ? 1 : 0;
    if (directionalOn != lastDirectionalOn) Shader::Set(su.directionalOn, lastDirectionalOn = directionalOn);
    if (pointMask != lastPointMask) Shader::Set(su.pointMask, lastPointMask = pointMask);
    if (shadowOn != lastShadowOn) Shader::Set(su.shadowOn, lastShadowOn = shadowOn);
    item.mesh->DrawSubMesh(item.subMesh);
    ++stats.drawCalls;
    stats.triangles += item.mesh->SubMeshes()[item.subMesh].indexCount / 3;
}

void Renderer::Impl::DrawSprite(const SpriteItem& s) {
    UseColor();
    SetBlend(s.additive ? Blend::Additive : Blend::Alpha);
    batch.SetTexture(s.texture);
    const float x0 = -s.pivot.x * s.size.x, y0 = -s.pivot.y * s.size.y;
    const float x1 = x0 + s.size.x, y1 = y0 + s.size.y;
    const glm::vec3 corners[4] = {glm::vec3(s.model * glm::vec4(x0, y0, 0, 1)), glm::vec3(s.model * glm::vec4(x1, y0, 0, 1)),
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
        const glm::u8vec4 color = SpriteBatch::Pack(p.system->ColorOf(particle) * p.tint);
        // A streak runs from where the particle was `streak` seconds ago to where it is, as wide as the
        // particle, turned about its own axis to face the camera; too short to see, it stays round.
        const glm::vec3 trail = particle.velocity * streak;
        const glm::vec3 toCamera = camera.projection == Projection::Orthographic ? -camera.Forward() : camera.position - c;
        glm::vec3 side = glm::cross(trail, toCamera);
        const float sideLength = glm::length(side);
        if (streak > 0.0f && glm::length(trail) > h && sideLength > 1e-6f) {
            // A capsule: round caps from the glow's two halves, and between them the glow's middle
            // column stretched, so the whole length is as bright as the spark, fading towards the tail.
            side *= h / sideLength;
            const glm::vec3 along = glm::normalize(trail) * h;
            const glm::vec3 stations[4] = {c - trail - along, c - trail, c, c + along};
            glm::u8vec4 faded = color;
            faded.a = std::uint8_t(color.a / 4);
            const glm::u8vec4 shades[4] = {faded, faded, color, color};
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
        batch.Quad(corners, {0, 0}, {1, 1}, color);
    }
}

void Renderer::Impl::Collect(const RenderQueue& q, const Camera& camera, const glm::mat4& view, const Frustum& frustum,
                             const Texture* feedback) {
    opaque.clear();
    transparent.clear();
    const auto viewDepth = [&](glm::vec3 p) { return (view * glm::vec4(p, 1.0f)).z; };
    const auto items = q.Items();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.mesh || item.mesh->Empty() || item.subMesh >= item.mesh->SubMeshCount()) continue;
        if (!OnLayer(camera.cullingMask, item.layer) || !SphereVisible(frustum, spheres[i])) {
            ++stats.culled;
            continue;
        }
        const Material* m = item.material ? item.material : &errorMaterial;
        // A camera cannot sample the texture it is drawing into.
        if (feedback && m->mainTexture.get() == feedback) continue;
        if (m->IsTransparent()) transparent.push_back({viewDepth(glm::vec3(spheres[i])), Kind::Mesh, i});
        else opaque.push_back({(std::uint64_t(m->Id()) << 32) | item.mesh->Id(), i});
    }
    const auto sprites = q.Sprites();
    for (std::uint32_t i = 0; i < sprites.size(); ++i) {
        const SpriteItem& s = sprites[i];
        if (!OnLayer(camera.cullingMask, s.layer) || (feedback && s.texture == feedback)) continue;
        const glm::vec2 centre = (glm::vec2(0.5f) - s.pivot) * s.size;
        transparent.push_back({viewDepth(glm::vec3(s.model * glm::vec4(centre, 0.0f, 1.0f))), Kind::Sprite, i});
    }
    const auto particles = q.Particles();
    for (std::uint32_t i = 0; i < particles.size(); ++i) {
        const ParticleItem& p = particles[i];
        if (!p.system || p.system->Particles().empty() || !OnLayer(camera.cullingMask, p.layer)) continue;
        transparent.push_back({viewDepth(p.system->Position()), Kind::Particles, i});
    }
    std::sort(opaque.begin(), opaque.end(), [](const OpaqueEntry& a, const OpaqueEntry& b) {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
    std::sort(transparent.begin(), transparent.end(), [](const TransparentEntry& a, const TransparentEntry& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.kind != b.kind) return a.kind < b.kind;
        return a.index < b.index;
    });
}

void Renderer::Impl::ShadowPass(const RenderQueue& q, const Camera& camera, float aspect) {
    const ShadowMap::Fit fit =
        ShadowMap::FitToCamera(camera, aspect, directional->direction, q.shadowDistance, shadowMap.Resolution());
    shadowMap.BeginPass();
    depth.Use();
    program = Program::None;
    Shader::Set(depthViewProjection, fit.viewProjection);
    SetBlend(Blend::None);
    glDisable(GL_CULL_FACE);  // open meshes such as planes and quads must cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    const Frustum frustum = ExtractFrustum(fit.viewProjection);
    const Mesh* bound = nullptr;
    const auto items = q.Items();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.castShadows || !item.mesh || item.mesh->Empty() || item.subMesh >= item.mesh->SubMeshCount()) continue;
        if ((item.material && item.material->IsTransparent()) || !OnLayer(directional->cullingMask, item.layer)) continue;
        if (!SphereVisible(frustum, spheres[i])) continue;
        if (item.mesh != bound) {
            item.mesh->Bind();
            bound = item.mesh;
        }
        Shader::Set(depthModel, item.model);
        item.mesh->DrawSubMesh(item.subMesh);
        ++stats.drawCalls;
        ++stats.shadowCasters;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    standard->Use();
    Shader::Set(su.shadowMatrix, fit.viewProjection);
    Shader::Set(su.shadowNormalBias, fit.texelWorldSize * 1.5f);
    Shader::Set(su.shadowTexel, glm::vec2(1.0f / float(shadowMap.Resolution())));
    Shader::Set(su.shadowStrength, std::clamp(directional->shadowStrength, 0.0f, 1.0f));
    program = Program::Standard;
}

void Renderer::Impl::DrawFlares(const RenderQueue& q, const Camera& camera, glm::ivec2 size, glm::ivec4 rect) {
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
            Shader::Set(colorViewProjection, glm::orthoLH_NO(float(rect.x), float(rect.x + rect.z), float(rect.y),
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
            const glm::vec3 corners[4] = {{p.x - h, p.y - h, 0}, {p.x + h, p.y - h, 0}, {p.x + h, p.y + h, 0}, {p.x - h, p.y + h, 0}};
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

void Renderer::Impl::RenderCamera(const RenderQueue& q, const Camera& camera, const RenderTarget& screen) {
    const RenderTarget target = camera.target ? camera.target->Target() : screen;
    if (target.width <= 0 || target.height <= 0) return;
    const glm::ivec2 size(target.width, target.height);
    const glm::ivec4 rect = camera.PixelRect(size);
    const float aspect = float(rect.z) / float(rect.w);
    const glm::mat4 view = camera.ViewMatrix();
    viewProjection = camera.ProjectionMatrix(aspect) * view;
    const Frustum frustum = ExtractFrustum(viewProjection);
    ++stats.cameras;

    Collect(q, camera, view, frustum, camera.target ? camera.target->ColorTexture().get() : nullptr);

    shadowsOn = directional && directional->shadows && directional->shadowStrength > 0.0f && !opaque.empty();
    standard = shadowsOn ? &shadowed : &unshadowed;
    su = shadowsOn ? shadowedUniforms : unshadowedUniforms;
    if (shadowsOn) ShadowPass(q, camera, aspect);

    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(rect.x, rect.y, rect.z, rect.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glDepthMask(GL_TRUE);
    if (camera.clear == ClearMode::Color) {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clear == ClearMode::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);

    // Camera-wide uniforms of the standard program.
    program = Program::None;
    UseStandard();
    Shader::Set(su.viewProjection, viewProjection);
    Shader::Set(su.ambient, q.ambient);
    if (directional) {
        const glm::vec3 d = glm::length(directional->direction) > 1e-6f ? glm::normalize(directional->direction)
                                                                        : glm::vec3(0, -1, 0);
        Shader::Set(su.toLight, -d);
        Shader::Set(su.directionalColor, directional->color * directional->intensity);
    }
    Shader::Set(su.pointCount, pointCount);
    if (pointCount > 0) {
        glUniform4fv(su.pointPositionRange, pointCount, glm::value_ptr(pointPositionRange[0]));
        glUniform3fv(su.pointColor, pointCount, glm::value_ptr(pointColor[0]));
    }
    if (!shadowsOn) Shader::Set(su.shadowOn, 0);
    shadowMap.BindTexture(kShadowUnit);
    lastPointMask = lastDirectionalOn = lastShadowOn = -1;

    SetBlend(Blend::None);
    for (const OpaqueEntry& e : opaque) DrawMeshItem(q.Items()[e.index]);

    glDepthMask(GL_FALSE);
    for (const TransparentEntry& e : transparent) {
        switch (e.kind) {
            case Kind::Mesh:
                UseStandard();
                DrawMeshItem(q.Items()[e.index]);
                break;
            case Kind::Sprite: DrawSprite(q.Sprites()[e.index]); break;
            case Kind::Particles: DrawParticles(q.Particles()[e.index], camera); break;
        }
    }
    batch.Flush();
    DrawFlares(q, camera, size, rect);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
}

Renderer::Renderer(const RendererSettings& settings) : m(std::make_unique<Impl>(settings)) {
    if (!m->Build()) Log::Error("render: built-in shaders failed; the renderer will only clear the screen");
}

Renderer::~Renderer() = default;

bool Renderer::IsReady() const {
    return m->shadowed.IsValid() && m->unshadowed.IsValid() && m->color.IsValid() && m->depth.IsValid();
}

const RenderStats& Renderer::Stats() const { return m->stats; }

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
    for (std::size_t i = 0; i < items.size(); ++i)
        r.spheres[i] = items[i].mesh ? WorldSphere(*items[i].mesh, items[i].model) : glm::vec4(0.0f);
    r.ChooseLights(q);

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
    for (std::uint32_t index : r.cameraOrder) r.RenderCamera(q, cameras[index], screen);

    r.stats.drawCalls += r.batch.DrawCalls();
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glViewport(0, 0, screen.width, screen.height);
    glDisable(GL_BLEND);
    r.blend = Blend::None;
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace slipway
