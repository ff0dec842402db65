#pragma once
// GLSL sources of the renderer's own programs (GLSL 3.30 core).
namespace slipway {

struct BuiltinShaders {
    static constexpr int kMaxPointLights = 8;
    // Meshes, in linear light: base colour (colour x main texture x vertex colour, decoded from sRGB),
    // Lambert diffuse plus GGX specular with Smith visibility and Schlick Fresnel for the sun and up to
    // kMaxPointLights point lights, a sky/ground hemisphere ambient with a matching reflection, emission,
    // distance and height fog, then the filmic tone map with exposure and the sRGB encode.
    // Variants are chosen with defines inserted after the #version line:
    //   SHADOW_TAPS 0|1|4|9   filtered shadow lookups a pixel makes (0: no shadow code at all)
    //   MAIN_TEXTURE          the material has a main texture (without, no lookup is made)
    //   UNLIT                 colour x texture as stored, no light, tone map or fog
    //   CUTOUT                texels below the alpha cut-off are dropped (the only variant that discards)
    //   NORMAL_MAP, METALLIC_ROUGHNESS_MAP, OCCLUSION_MAP, EMISSIVE, EMISSIVE_MAP
    //   WATER                 scrolling waves, sky reflection, depth tint and edge foam
    //   FOG                   the atmosphere's fog
    //   SSAO                  the ambient term times the view's screen-space occlusion (SsaoPass)
    // Inserted after the #version line of the standard and sky fragment stages (with any defines): the
    // tone map, the sRGB curves, the sky's gradient and the fog, so a fogged mesh at the horizon takes
    // exactly the sky's colour there.
    static const char* const Common;
    static const char* const StandardVertex;
    static const char* const StandardFragment;
    // Full-screen sky: gradient, sun disc and glow, clouds, sea to the horizon, hills and a town line,
    // drawn at the far plane after the opaque meshes so covered pixels are skipped by the depth test.
    // Built twice, with SKY_PART 1 (above the horizon: gradient, sun, clouds, hills, town) and 2 (below:
    // the sea), each clipped to its half.
    static const char* const SkyVertex;
    static const char* const SkyFragment;
    // Post: a full-screen pass from the scene buffer to the frame (upscaling when the 3D pass is drawn
    // smaller), with FXAA and bloom added when defined; and the bloom's bright pass and blur.
    static const char* const PostVertex;
    static const char* const PostFragment;
    static const char* const BloomBrightFragment;
    static const char* const BloomBlurFragment;
    // Pre-colored, textured vertices: sprites, particles, flares and the 2D canvas.
    static const char* const ColorVertex;
    static const char* const ColorFragment;
    // Depth only, for the shadow map.
    static const char* const DepthVertex;
    static const char* const DepthFragment;
};

}  // namespace slipway
