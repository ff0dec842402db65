// The F1 overlay's inspector walks every kind of designer field the registry describes (numbers, vectors,
// colours, enumerations, references, assets, lists, structs, events) inside a headless ImGui frame, and
// the frame-time history it plots keeps the latest frames.
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/app/DebugOverlay.hpp"
#include "engine/app/ImGuiSystem.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/OffScreenIndicator.hpp"
#include "engine/ui/UiComponents.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;

TEST(DebugOverlay, InspectsEveryFieldKindInAHeadlessFrame) {
    RegisterUiComponents();
    RegisterRenderComponents();
    slipway::test::ScopedEngineContext context;
    World world;
    auto& gui = world.AddSystem<ImGuiSystem>();
    Object& parent = world.CreateObject("Crane");
    Object& child = world.CreateObject("Hook", &parent);
    parent.AddComponent<render::Camera>();
    child.AddComponent<render::MeshRenderer>()->materials.resize(2);
    auto* button = child.AddComponent<ui::Button>();
    button->onClick.calls.push_back(EventCall{Ref<Object>(&parent), "Camera", "Nothing", {}});
    auto* arrows = child.AddComponent<ui::OffScreenIndicator>();
    arrows->styles.resize(2);
    arrows->AddTarget(parent, 1);
    world.CreateObject("Switched Off").SetActive(false);

    gui.Overlay().visible = true;
    gui.Overlay().expandAll = true;  // so the walk reaches every nested value
    for (int frame = 0; frame < 3; ++frame) world.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(gui.FrameCount(), 3);
    // The inspector wrote something for ImGui to draw: a window with the whole tree.
    EXPECT_GT(gui.LastVertexCount(), 1000);
}

TEST(DebugOverlay, FrameHistoryKeepsTheLatestFrames) {
    DebugOverlay overlay;
    EXPECT_EQ(overlay.AverageFps(), 0.0f);
    for (int i = 0; i < DebugOverlay::kHistory; ++i) overlay.RecordFrame(1.0f / 30.0f);
    EXPECT_NEAR(overlay.AverageFps(), 30.0f, 0.01f);
    for (int i = 0; i < DebugOverlay::kHistory; ++i) overlay.RecordFrame(1.0f / 60.0f);
    EXPECT_NEAR(overlay.AverageFps(), 60.0f, 0.01f);
    EXPECT_NEAR(overlay.LastFrameMs(), 1000.0f / 60.0f, 1e-3f);
}
