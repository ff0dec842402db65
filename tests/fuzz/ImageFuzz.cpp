// libFuzzer target: any bytes as an image file are decoded or refused, never read out of bounds.
// stb_image is compiled in here so the sanitizers see inside it (the game links Debian's libstb).
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace slipway;
    Image out;
    std::string error;
    if (Image::Decode(std::span(data, size), "fuzz.png", out, error)) {
        if (out.Width() > Image::kMaxSide || out.Height() > Image::kMaxSide) __builtin_trap();
    }
    return 0;
}
