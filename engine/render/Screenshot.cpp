#include "engine/render/Screenshot.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/RenderTexture.hpp"

#include <epoxy/gl.h>

namespace slipway {

Image Screenshot::Capture(const RenderTarget& target, bool opaque) {
    if (target.width <= 0 || target.height <= 0) return {};
    Image image(target.width, target.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL reads the bottom row first, which is how Image stores rows.
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
    // The read binding ends at framebuffer 0 whatever was bound before; the draw binding is left
    // alone.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (opaque)
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                glm::u8vec4 p = image.At(x, y);
                p.a = 255;
                image.Set(x, y, p);
            }
    return image;
}

Image Screenshot::Capture(const RenderTexture& texture, bool opaque) {
    return Capture(texture.Target(), opaque);
}

bool Screenshot::Save(const RenderTarget& target, const std::string& path) {
    // Capture's default applies here, so the file gets alpha 255 throughout.
    const Image image = Capture(target);
    std::string error;
    if (!image.WritePng(path, error)) {
        Log::Error("screenshot {}", error);
        return false;
    }
    return true;
}

}  // namespace slipway
