// The painting tasks of the real gameplay scene: with the paint crane at each task's starting point and
// its nozzle in front of the task's target, the spot the nozzle points at is painted at that same spot
// of the target's surface, the stamps are drawn by the canvas camera alone, and each target has its own
// canvas that its task starts bare.
#include "MachinesTestSupport.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/bot/BotSystem.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/levels/PlayerController.hpp"
#include "game/machines/paint/PaintCanvasTarget.hpp"
#include "game/machines/paint/TexturePainter.hpp"

#include <set>

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct PaintLevelsTest : MachineFixture, ::testing::WithParamInterface<int> {};

TEST_P(PaintLevelsTest, EachPaintTargetIsPaintedWhereTheNozzlePoints) {
    render::RenderSystem::SetScreenSize({1280, 720});
    SceneManager& scenes = SceneManager::For(world);
    ASSERT_TRUE(scenes.LoadBuildList());
    ASSERT_TRUE(scenes.LoadSceneNow(4));
    BotSystem::For(world).level = GetParam();
    Frames(3);
    LevelsController* levels = GameController::instance->m_levelController.Get();
    int painted = 0;
    std::set<const RenderTexture*> canvases;
    for (Object* task = levels->getCurrentTask(); task; task = levels->getCurrentTask()) {
        if (task->name().rfind("PaintTask", 0) != 0) {
            levels->ChangeTask();
            Frames(1);
            continue;
        }
        SCOPED_TRACE(task->name());
        Frames(3);
        ASSERT_TRUE(task->GetComponent<PlayerConfig>()->hasPlayerInitialized);
        Object* crane = GameController::instance->m_playerController->m_player();
        ASSERT_NE(crane, nullptr);
        auto* painter = crane->GetComponent<TexturePainter>();
        ASSERT_NE(painter, nullptr);
        Object* surface = task->Find("ObjectsDuringTask/PaintTarget/Surface");
        ASSERT_NE(surface, nullptr);
        const Transform& s = surface->transform();
        // The nozzle held 1.5 units in front of the surface, as a player brings it there.
        Object& nozzle = *painter->SprayPaintTransform;
        nozzle.transform().SetPosition(s.position() - s.forward() * 1.5f);
        const Vec2 spots[] = {{0.5f, 0.5f}, {0.2f, 0.8f}, {0.85f, 0.15f}, {0.7f, 0.6f}};
        for (const Vec2 uv : spots) {
            SCOPED_TRACE(testing::Message() << "uv " << uv.x << ", " << uv.y);
            const Vec3 spot = s.TransformPoint(Vec3(uv.x - 0.5f, uv.y - 0.5f, 0.0f));
            const Vec3 d = glm::normalize(spot - nozzle.transform().position());
            nozzle.transform().SetRotation(
                math::FromEuler({-glm::degrees(std::asin(d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.0f}));
            Vec3 at(9.0f);
            ASSERT_TRUE(painter->HitTestUVPosition(at));
            EXPECT_NEAR(at.x + 0.5f, uv.x, 2e-3f);
            EXPECT_NEAR(at.y + 0.5f, uv.y, 2e-3f);
        }
        // Each target has its own canvas, which its task starts bare.
        auto* own = task->GetComponentInChildren<PaintCanvasTarget>();
        ASSERT_NE(own, nullptr);
        ASSERT_TRUE(own->canvas);
        EXPECT_EQ(painter->canvasCam->targetTexture.Get(), own->canvas.Get());
        EXPECT_EQ(canvases.count(own->canvas.Get()), 0u) << "shared with an earlier target";
        canvases.insert(own->canvas.Get());
        EXPECT_EQ(painter->brushCounter, 0);
        Object& container = *painter->brushContainer;
        EXPECT_EQ(container.childCount(), 0u) << "the last target's stamps are gone";
        const size_t before = container.childCount();
        painter->Paint();
        ASSERT_EQ(container.childCount(), before + 1);
        const int layer = container.GetChild(before)->layer();
        EXPECT_EQ(layer, Layers::NameToLayer("PaintCanvas"));
        EXPECT_EQ(painter->canvasCam->cullingMask, 1 << layer) << "the canvas camera sees the stamps alone";
        EXPECT_FALSE(render::Camera::Main(world)->cullingMask & (1 << layer))
            << "the scene's camera does not";
        for (int i = 0; i < 3; ++i) painter->Paint();  // paint carries on within the task
        EXPECT_EQ(painter->brushCounter, 4);
        ++painted;
        levels->ChangeTask();
        Frames(1);
    }
    EXPECT_EQ(painted, GetParam() == 5 ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, PaintLevelsTest, ::testing::Values(5, 7, 9),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
