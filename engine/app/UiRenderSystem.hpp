#pragma once
// UiRenderSystem: has the UI painter draw the world's canvases over the scene each frame, after the 3D
// passes and before the immediate-mode GUI. Without a painter (headless) it draws nothing.
#include "engine/core/World.hpp"
#include "engine/render/RenderTarget.hpp"

namespace slipway {

class UiPainter;

class UiRenderSystem : public WorldSystem {
public:
    static constexpr int kOrder = 100;
    UiRenderSystem() { order = kOrder; }
    static UiRenderSystem& For(World& world);

    void SetOutput(UiPainter* painter, const RenderTarget& frame) {
        m_painter = painter;
        m_frame = frame;
    }
    void Render() override;

private:
    UiPainter* m_painter = nullptr;
    RenderTarget m_frame;
};

}  // namespace slipway
