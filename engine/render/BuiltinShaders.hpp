#pragma once
// GLSL sources of the renderer's own programs (GLSL 3.30 core; nothing beyond what GLES 3 offers
// except the shadow border test).
namespace slipway {

struct BuiltinShaders {
    static constexpr int kMaxPointLights = 8;
    // Meshes: colour * main texture, optional cut-out, ambient + one directional light with a shadow
    // map + up to kMaxPointLights point lights.
    static const char* const StandardVertex;
    static const char* const StandardFragment;
    // Pre-coloured, textured vertices: sprites, particles, flares and the 2D canvas.
    static const char* const ColourVertex;
    static const char* const ColourFragment;
    // Depth only, for the shadow map.
    static const char* const DepthVertex;
    static const char* const DepthFragment;
};

}  // namespace slipway
