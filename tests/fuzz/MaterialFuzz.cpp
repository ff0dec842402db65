// libFuzzer target: any bytes as a material or render-texture file give errors, never a crash or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/scene/Content.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace slipway;
    static bool once = [] {
        Log::SetLevel(LogLevel::Off);
        Content::SetRoot("/nonexistent-fuzz-content");  // texture names resolve to nothing
        RenderAssets::RegisterLoaders();
        return true;
    }();
    (void)once;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Material m;
    std::vector<std::string> errors;
    RenderAssets::ParseMaterial(text, "fuzz.json", m, errors);
    int w = 256, h = 256;
    RenderAssets::ParseRenderTexture(text, "fuzz.rendertexture.json", w, h, errors);
    if (w < 1 || w > 8192 || h < 1 || h > 8192) __builtin_trap();
    return 0;
}
