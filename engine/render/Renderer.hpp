#pragma once
// Draws a RenderQueue: every camera's view into its target, with shadows, lights, transparency,
// sprites, particles and lens flares.
#include "engine/render/RenderQueue.hpp"
#include "engine/render/RenderTarget.hpp"

#include <cstdint>
#include <memory>

namespace slipway {

struct RendererSettings {
    int shadowResolution = 2048;
    // Filtered shadow-map lookups per lit pixel, each a 2x2 comparison: 9 (a 3x3 grid one texel apart,
    // the softest edge), 4 (a 2x2 grid half a texel apart: a 3x3-texel tent, for software rasterisers,
    // where the lookups are most of a shadowed frame's cost) or 1. Other counts take the next one up to 9.
    int shadowTaps = 9;
};

struct RenderStats {
    std::uint32_t cameras = 0;
    std::uint32_t drawCalls = 0;        // every glDraw* issued, shadow pass included
    std::uint32_t materialChanges = 0;  // material state set for mesh draws
    std::uint32_t meshChanges = 0;      // vertex arrays bound for mesh draws
    std::uint32_t triangles = 0;
    std::uint32_t culled = 0;           // mesh draws skipped by a camera's layer mask or view
    std::uint32_t shadowCasters = 0;
};

// Cameras with a render texture go first, then the rest, each group in increasing depth. Per camera:
// shadow map (if a directional light casts), opaque draws sorted by material and mesh so bound state
// is reused, then transparent draws, sprites and particles from back to front, then lens flares.
// Working lists are kept between frames, so steady frames do not allocate.
class Renderer {
public:
    // Needs a current GL context. A built-in shader that fails to build is logged and the renderer
    // then only clears (IsReady() false).
    explicit Renderer(const RendererSettings& settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool IsReady() const;
    // `screen` is what cameras without a render texture draw into (GpuContext::Frame()). Without a
    // camera nothing is drawn, not even cleared.
    void Render(const RenderQueue& queue, const RenderTarget& screen);
    const RenderStats& Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace slipway
