#pragma once
// Reads a finished frame (or a render texture) back from the GPU and writes it as a PNG.
#include "engine/render/Image.hpp"
#include "engine/render/RenderTarget.hpp"

#include <string>

namespace slipway {

class RenderTexture;

class Screenshot {
public:
    // Render thread only. With `opaque` the alpha channel is forced to 255, as a window shows it.
    static Image Capture(const RenderTarget& target, bool opaque = true);
    static Image Capture(const RenderTexture& texture, bool opaque = true);
    // Logs an error naming the file when it cannot be written.
    static bool Save(const RenderTarget& target, const std::string& path);
};

}  // namespace slipway
