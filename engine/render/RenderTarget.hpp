#pragma once
// A framebuffer to draw into and its size in pixels: the window's frame, or a render texture's.
namespace slipway {

struct RenderTarget {
    unsigned framebuffer = 0;  // GL framebuffer name; 0 is the window's own
    int width = 0;
    int height = 0;
};

}  // namespace slipway
