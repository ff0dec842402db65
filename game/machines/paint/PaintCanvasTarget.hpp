#pragma once
// PaintCanvasTarget: marks a paint target's own canvas. When a painting task whose objects hold one
// begins, the paint crane's canvas camera turns to this canvas and starts with no stamps, so each
// surface keeps the paint laid on it and the next one starts bare.
//
// Content: on the paint target (the object whose Surface shows the canvas through its material).
#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/RenderTexture.hpp"

namespace slipway::game {

class PaintCanvasTarget : public Component {
public:
    Asset<RenderTexture> canvas;

    static void Reflect(ComponentBuilder<PaintCanvasTarget>& b);
};

}  // namespace slipway::game
