// A steady frame of a drawn scene allocates nothing: the render system's queue, the UI painter (images,
// text, controls, the off-screen arrows), the ImGui pass and the frame profiler all reuse their storage.
// Counts operator new on this thread while the frames run (the GL driver's threads are not counted).
#include "engine/render/RenderTestSupport.hpp"
#include "tests/support/AllocationCounter.hpp"

#include "engine/app/FrameProfiler.hpp"
#include "engine/app/ImGuiSystem.hpp"
#include "engine/app/UiPainter.hpp"
#include "engine/app/UiRenderSystem.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/OffScreenIndicator.hpp"
#include "engine/ui/UiComponents.hpp"
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::test {
namespace {

class SteadyDrawnFrame : public GpuTest {};

TEST_F(SteadyDrawnFrame, AllocatesNothing) {
    RegisterUiComponents();
    RegisterRenderComponents();
    ScopedEngineContext context;
    ui::Canvas::SetScreenSize({float(kWidth), float(kHeight)});
    render::RenderSystem::SetScreenSize({kWidth, kHeight});
    World world;
    LoadReport report;
    SceneLoader::LoadFromString(world, R"({ "objects": [
        { "name": "Camera", "tag": "MainCamera", "position": [0, 1, -6],
          "components": [{ "type": "Camera" }] },
        { "name": "Sun", "rotation": [50, 20, 0], "components": [{ "type": "Light", "shadows": true }] },
        { "name": "Box", "components": [{ "type": "MeshRenderer", "mesh": "box", "materials": [""] }] },
        { "name": "Sparks", "components": [{ "type": "ParticleEmitter", "rate": 100 }] },
        { "name": "Far Away", "position": [100, 0, 0] },
        { "name": "Canvas", "components": [{ "type": "Canvas" }], "children": [
          { "name": "Gauge", "components": [
            { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [200, 200] },
            { "type": "Image", "fillMethod": "Radial360", "fillAmount": 0.6 } ] },
          { "name": "Label", "components": [
            { "type": "RectTransform", "sizeDelta": [600, 100] },
            { "type": "Text", "text": "03:59\nlevel 1", "alignment": "MiddleCenter" } ] },
          { "name": "Press", "components": [
            { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [200, 100] },
            { "type": "Image" }, { "type": "Button" } ] },
          { "name": "Slider", "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "sizeDelta": [400, 60] },
            { "type": "Image" }, { "type": "Slider", "value": 0.3 } ] },
          { "name": "Wheel", "rotation": [0, 0, 30], "components": [
            { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Image" } ] },
          { "name": "Arrows", "components": [
            { "type": "OffScreenIndicator", "styles": [{ "color": [1, 1, 0, 1] }] } ] } ] } ] })",
                                "steady", report);
    ASSERT_TRUE(report.Ok());
    world.FindObject("Arrows")->GetComponent<ui::OffScreenIndicator>()->AddTarget(
        *world.FindObject("Far Away"), 0);

    Renderer renderer;
    UiPainter painter;
    auto& gui = world.AddSystem<ImGuiSystem>();
    gui.Overlay().visible = false;
    FrameProfiler::Install(world);
    const auto frame = [&] {
        Context().BeginFrame();
        render::RenderSystem::For(world).SetOutput(&renderer, Frame());
        UiRenderSystem::For(world).SetOutput(&painter, Frame());
        world.RunFrame(1.0f / 60.0f);
        Context().Swap();
    };
    for (int n = 0; n < 120; ++n) frame();  // working lists sized, font baked, particles at full count
    ASSERT_GT(painter.DrawCalls(), 0u);
    {
        AllocationWindow window;
        for (int n = 0; n < 3; ++n) frame();
        window.Close();
        EXPECT_EQ(window.Count(), 0);
    }
    ui::Canvas::SetScreenSize(ui::Canvas::kDefaultReferenceResolution);
    render::RenderSystem::SetScreenSize({1920, 1080});
}

}  // namespace
}  // namespace slipway::test
