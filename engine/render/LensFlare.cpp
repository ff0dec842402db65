#include "engine/render/LensFlare.hpp"

#include <algorithm>
#include <cmath>

namespace slipway {

LensFlare LensFlare::Default() {
    LensFlare flare;
    flare.elements = {
        {0.0f, 0.18f, {1.0f, 0.95f, 0.85f, 0.9f}, nullptr},
        {0.45f, 0.08f, {0.4f, 0.6f, 1.0f, 0.35f}, nullptr},
        {0.8f, 0.05f, {0.6f, 1.0f, 0.6f, 0.3f}, nullptr},
        {1.3f, 0.12f, {1.0f, 0.5f, 0.3f, 0.25f}, nullptr},
        {1.8f, 0.2f, {0.5f, 0.5f, 1.0f, 0.2f}, nullptr},
    };
    return flare;
}

const std::shared_ptr<Texture>& LensFlare::GlowTexture() {
    static const std::shared_ptr<Texture> glow = [] {
        constexpr int size = 64;
        Image image(size, size, {255, 255, 255, 0});
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = (float(x) + 0.5f) / size * 2.0f - 1.0f,
                            dy = (float(y) + 0.5f) / size * 2.0f - 1.0f;
                const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                image.Set(x, y, {255, 255, 255, std::uint8_t(falloff * falloff * 255.0f)});
            }
        return Texture::FromImage(std::move(image), "flare glow",
                                  {TextureFilter::Bilinear, TextureWrap::Clamp});
    }();
    return glow;
}

}  // namespace slipway
