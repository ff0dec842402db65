// libFuzzer target: any bytes as an animation clip give errors or a clip that samples safely.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/ClipReader.hpp"
#include "engine/core/Log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace slipway;
    static bool once = [] {
        Log::SetLevel(LogLevel::Off);
        return true;
    }();
    (void)once;
    auto clip = ClipReader::Read(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (clip) {
        if (!std::isfinite(clip->length) || clip->length < 0) __builtin_trap();
        for (const auto& c : clip->curves)
            for (float t : {-1.0f, 0.0f, clip->length * 0.5f, clip->length, clip->length + 1.0f})
                if (!std::isfinite(c.curve.Evaluate(t))) __builtin_trap();
    }
    return 0;
}
