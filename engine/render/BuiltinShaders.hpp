#pragma once
// GLSL sources of the renderer's own programs (GLSL 3.30 core).
namespace slipway {

struct BuiltinShaders {
    static constexpr int kMaxPointLights = 8;
    // Meshes: color * main texture, optional cut-out, ambient + one directional light with a shadow
    // map + up to kMaxPointLights point lights. The fragment stage takes SHADOW_TAPS (0, 1, 4 or 9,
    // the default) defined after its #version line: the filtered shadow lookups a pixel makes.
    static const char* const StandardVertex;
    static const char* const StandardFragment;
    // Pre-colored, textured vertices: sprites, particles, flares and the 2D canvas.
    static const char* const ColorVertex;
    static const char* const ColorFragment;
    // Depth only, for the shadow map.
    static const char* const DepthVertex;
    static const char* const DepthFragment;
};

}  // namespace slipway
