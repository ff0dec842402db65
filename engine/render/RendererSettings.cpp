#include "engine/render/Renderer.hpp"

// What each quality preset chooses. Declared with the renderer (Renderer.hpp), kept apart from its passes.
namespace slipway {

RendererSettings RendererSettings::ForQuality(RenderQuality quality, bool software) {
    RendererSettings s;
    switch (quality) {
        case RenderQuality::Low:
            s.shadowResolution = 1024;
            s.shadowTaps = 1;
            s.shadowDistance = 40.0f;
            // On a software rasteriser a full-frame post pass costs more than the whole scene's shading
            // (the copy alone about 7 ms of CPU a frame at 1280x720, FXAA's lookups another 18): low draws
            // straight into the frame there.
            s.fxaa = !software;
            s.maxTextureSize = 512;
            s.particleBudget = 0.5f;
            // Each picture read is one of a software rasteriser's dearest per-pixel steps: low keeps the
            // colour pictures and lights surfaces from their factors there.
            s.surfaceMaps = !software;
            break;
        case RenderQuality::Medium:
            s.shadowResolution = 2048;
            s.shadowTaps = 4;
            s.shadowDistance = 60.0f;
            s.fxaa = true;
            s.bloom = true;
            s.ssao = true;
            s.ssaoSamples = 6;
            s.maxTextureSize = 1024;
            s.particleBudget = 0.75f;
            break;
        case RenderQuality::High:
            s.shadowResolution = 2048;
            s.shadowTaps = 9;
            s.shadowDistance = 80.0f;
            s.bloom = true;
            s.msaaSamples = software ? 0 : 4;
            s.fxaa = software;
            s.ssao = true;
            s.ssaoSamples = 12;
            break;
    }
    return s;
}

std::optional<RenderQuality> RendererSettings::ParseQuality(std::string_view name) {
    if (name == "low") return RenderQuality::Low;
    if (name == "medium") return RenderQuality::Medium;
    if (name == "high") return RenderQuality::High;
    return std::nullopt;
}

const char* RendererSettings::QualityName(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Low:
            return "low";
        case RenderQuality::Medium:
            return "medium";
        case RenderQuality::High:
            return "high";
    }
    return "?";
}

}  // namespace slipway
