#pragma once
// Draws a RenderQueue: every camera's view into its target, with shadows, lights, sky, fog,
// transparency, sprites, particles and lens flares, then the post pass (FXAA, bloom, upscaling).
#include "engine/render/RenderQueue.hpp"
#include "engine/render/RenderTarget.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace slipway {

enum class RenderQuality { Low, Medium, High };

struct RendererSettings {
    int shadowResolution = 2048;
    // Filtered shadow-map lookups per lit pixel, each a 2x2 comparison: 9 (a 3x3 grid one texel apart,
    // the softest edge), 4 (a 2x2 grid half a texel apart: a 3x3-texel tent) or 1 (the hardware's 2x2
    // alone, for software rasterisers, where the lookups are most of a shadowed frame's cost). Other
    // counts take the next one up to 9.
    int shadowTaps = 9;
    // Shadows reach at most this far from the camera (a scene may ask for less); a shorter reach gives
    // the one map's texels to what is near.
    float shadowDistance = 60.0f;
    // Multisampling of the 3D pass (2, 4 or 8; 0 or 1 none). Only worth it on a GPU.
    int msaaSamples = 0;
    bool fxaa = false;
    // Glow around what is brighter than the bloom threshold after tone mapping: lamps, emission, the sun.
    bool bloom = false;
    float bloomThreshold = 0.85f;  // of the brightest channel after tone mapping
    float bloomStrength = 1.0f;
    // The 3D pass is drawn at this fraction of the frame's size (0.5 to 1) and scaled up by the post pass;
    // what is drawn after the renderer (the UI) keeps the full resolution.
    float renderScale = 1.0f;
    // Picture textures larger than this are halved at upload until they fit (0: no cap).
    int maxTextureSize = 0;
    // The share (0 to 1) of their configured particle counts that emitters keep; the display hands it to
    // ParticleSystem::SetBudget.
    float particleBudget = 1.0f;
    // Normal, metallic-roughness and occlusion maps (off: surfaces keep their colour pictures and are lit
    // from their factors; water keeps its waves).
    bool surfaceMaps = true;
    // Screen-space ambient occlusion of the screen's full views (SsaoPass): darkens the ambient light in
    // creases, corners and where things stand on the ground. `ssaoSamples` per pixel, 4 to 16.
    bool ssao = false;
    int ssaoSamples = 8;

    // The presets behind `--quality`. Low: a 1024 shadow map with one lookup, 40 m of shadows, FXAA only
    // with a GPU (a software rasteriser draws straight into the frame), textures capped at 512 px, half
    // the particles, no ambient occlusion. Medium: 2048 map, 4 lookups, 60 m, FXAA and bloom, ambient
    // occlusion with 6 samples. High: 2048 map, 9 lookups, 80 m, bloom, 4x multisampling on a GPU (FXAA
    // on a software rasteriser), ambient occlusion with 12 samples.
    static RendererSettings ForQuality(RenderQuality quality, bool softwareRasteriser);
    // "low", "medium" or "high"; empty for anything else.
    static std::optional<RenderQuality> ParseQuality(std::string_view name);
    static const char* QualityName(RenderQuality quality);
};

struct RenderStats {
    std::uint32_t cameras = 0;
    std::uint32_t drawCalls = 0;        // every glDraw* issued, shadow pass, sky and post included
    std::uint32_t materialChanges = 0;  // material state set for mesh draws
    std::uint32_t meshChanges = 0;      // vertex arrays bound for mesh draws
    std::uint32_t programChanges = 0;   // shader variants switched to for mesh draws
    std::uint32_t triangles = 0;
    std::uint32_t culled = 0;  // mesh draws skipped by a camera's layer mask or view
    std::uint32_t shadowCasters = 0;
};

// Cameras with a render texture go first, then the rest, each group in increasing depth. Per camera:
// shadow map (if a directional light casts), opaque draws grouped by shader variant, material and mesh
// so bound state is reused, the groups front to back (so hidden pixels fail the depth test early), the
// sky for cameras clearing to it, then transparent draws, sprites and particles from back to front,
// then lens flares. Screen cameras draw into the scene buffer when a post effect, multisampling or a
// render scale below 1 asks for one; the post pass then writes the frame. Working lists are kept
// between frames, so steady frames do not allocate.
class Renderer {
public:
    // Needs a current GL context. A built-in shader that fails to build is logged and the renderer
    // then only clears (IsReady() false).
    explicit Renderer(const RendererSettings& settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsReady() const;
    const RendererSettings& Settings() const;
    // Turns the ambient occlusion on or off from the next frame (the settings screen's choice).
    void SetAmbientOcclusion(bool on);
    // `screen` is what cameras without a render texture draw into (GpuContext::Frame()). Without a
    // camera nothing is drawn, not even cleared.
    void Render(const RenderQueue& queue, const RenderTarget& screen);
    const RenderStats& Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace slipway
