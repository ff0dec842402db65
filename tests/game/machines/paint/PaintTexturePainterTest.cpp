// The texture painter on a small paint crane: the nozzle's spot, mirrored on the aim camera's screen,
// is found on the target's spray area and turned into texture coordinates; stamps laid there carry the
// brush colour and size; 850 stamps end the task, and each task counts and ends once.
#include <cmath>

#include "MachinesTestSupport.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/components/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/machines/paint/TexturePainter.hpp"
#include "game/ui/DialogManager.hpp"
#include "game/ui/GamplayUIController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

// The crane: nozzle 2 units in front of the target, an orthographic aim camera (size 1) 1 unit in
// front of it, and the canvas (container off the origin, so "at the container" means something).
const char* kCrane = R"({ "name": "PaintCrane", "components": [ { "type": "TexturePainter",
      "brushCursor": { "path": "Canvas/Cursor" }, "brushContainer": { "path": "Canvas/Container" },
      "sceneCamera": { "path": "AimCamera" }, "canvasCam": { "path": "Canvas/CanvasCam" },
      "cursorPaint": "textures/paint_cursor.png", "cursorDecal": "textures/paint_cursor_decal.png",
      "SprayPaintTransform": { "path": "Nozzle" }, "BrushEntity": { "path": "Canvas/Brush" },
      "DecalEntity": { "path": "Canvas/Decal" }, "colorToPaint": [1, 0, 0, 0.25],
      "paintParticles": { "path": "Spray" } } ],
    "children": [
      { "name": "Nozzle", "position": [0, 0, -2] },
      { "name": "AimCamera", "position": [0, 0, -1], "components": [ { "type": "Camera", "enabled": false,
          "projection": "Orthographic", "orthographicSize": 1, "nearClipPlane": 0.05 } ] },
      { "name": "Spray", "active": false },
      { "name": "Canvas", "position": [3, -50, 1], "children": [
          { "name": "Container" },
          { "name": "CanvasCam", "position": [0, 0, -1], "components": [ { "type": "Camera",
              "projection": "Orthographic", "orthographicSize": 0.5 } ] },
          { "name": "Cursor", "active": false, "components": [ { "type": "SpriteRenderer" } ] },
          { "name": "Brush", "active": false, "components": [ { "type": "SpriteRenderer" } ] },
          { "name": "Decal", "active": false, "components": [ { "type": "SpriteRenderer", "color": "#00ff00" } ] }
      ] } ] })";

// A 2 x 2 surface centred on the aim camera's axis. The spray area is the surface turned half a turn
// about its normal, 0.95 of its height and raised by 0.05 of the camera's size, so that the mirrored
// ray finds, on the spray area, the texture coordinate of the surface point the nozzle points at.
const char* kTarget = R"({ "name": "Target", "children": [
      { "name": "SprayArea", "position": [0, 0.05, 0], "rotation": [0, 0, 180], "scale": [2, 1.9, 1],
        "components": [ { "type": "MeshRenderer", "mesh": "quad", "materials": [] }, { "type": "MeshCollider" } ] } ] },
    { "name": "Block", "position": [2.5, 0, -1.8], "active": false,
      "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] } ] })";

// The target among the task's objects shown during the task, or (`kept`) beside them, so that it
// stays after the task's end until the next task begins.
std::string PaintTask(const std::string& name, bool kept = false) {
    if (!kept) return TaskJson(name, "PaintCrane", "", kTarget);
    std::string task = TaskJson(name, "PaintCrane", "", "");
    task.insert(task.rfind(']'), std::string(", ") + kTarget);
    return task;
}

struct PaintTexturePainterTest : MachineFixture {
    void SetUp() override {
        MachineFixture::SetUp();
        render::RenderSystem::SetScreenSize({1280, 720});
    }
    void Start(int paintTasks = 1, bool kept = false) {
        std::vector<std::string> tasks;
        for (int i = 0; i < paintTasks; ++i)
            tasks.push_back(PaintTask("PaintTask " + std::to_string(i + 1), kept));
        ASSERT_NO_FATAL_FAILURE(Load(MiniGameplay({{"PaintCrane", kCrane}}, tasks)));
        levels = GameController::instance->m_levelController.Get();
        painter = world.FindByPath("Machines/PaintCrane")->GetComponent<TexturePainter>();
        hud = DialogManager::instance->m_GamplayUIController.Get();
        bar = world.CreateObject("PaintFill").AddComponent<ui::Image>();
        hud->PaintFill = bar;
        Frames(3);
        ASSERT_TRUE(world.FindByPath("Machines/PaintCrane")->activeInHierarchy());
        AimAt({0.5f, 0.5f});
    }
    // Points the nozzle at the surface point with texture coordinate `uv`.
    void AimAt(Vec2 uv) { AimAtPoint(Vec3(uv.x * 2.0f - 1.0f, uv.y * 2.0f - 1.0f, 0.0f)); }
    void AimAtPoint(const Vec3& p) {
        Object& nozzle = *world.FindByPath("Machines/PaintCrane/Nozzle");
        const Vec3 d = glm::normalize(p - nozzle.transform().position());
        nozzle.transform().SetLocalEulerAngles(
            {-glm::degrees(std::asin(d.y)), glm::degrees(std::atan2(d.x, d.z)), 0.0f});
    }
    std::vector<Object*> Stamps() {
        std::vector<Object*> out;
        Object& container = *world.FindByPath("Machines/PaintCrane/Canvas/Container");
        for (size_t i = 0; i < container.childCount(); ++i) out.push_back(container.GetChild(i));
        return out;
    }
    static Color Tint(Object& o) { return o.GetComponent<render::SpriteRenderer>()->color; }
    bool TaskEnded() { return levels->getCurrentTask()->Find("AtEnd")->activeSelf(); }

    LevelsController* levels = nullptr;
    TexturePainter* painter = nullptr;
    GamplayUIController* hud = nullptr;
    ui::Image* bar = nullptr;
};

TEST_F(PaintTexturePainterTest, TheNozzlesSpotLandsInTextureSpaceAtTheSameSpotOfTheSurface) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(painter->canvasCam->orthographicSize, 0.5f);
    const Vec3 container = world.FindByPath("Machines/PaintCrane/Canvas/Container")->transform().position();
    Object& cursor = *world.FindByPath("Machines/PaintCrane/Canvas/Cursor");
    const Vec2 spots[] = {{0.5f, 0.5f}, {0.25f, 0.75f}, {0.8f, 0.3f}, {0.1f, 0.1f}};
    for (const Vec2 uv : spots) {
        SCOPED_TRACE(testing::Message() << "uv " << uv.x << ", " << uv.y);
        AimAt(uv);
        Vec3 at(9.0f);
        ASSERT_TRUE(painter->HitTestUVPosition(at));
        // The centre of the texture (0.5, 0.5) is the container's origin when the canvas camera's size is
        // 0.5.
        EXPECT_NEAR(at.x, uv.x - 0.5f, 1e-3f);
        EXPECT_NEAR(at.y, uv.y - 0.5f, 1e-3f);
        EXPECT_EQ(at.z, 0.0f);
        Frames(1);
        ASSERT_TRUE(cursor.activeSelf());
        EXPECT_NEAR(glm::distance(cursor.transform().position(), container + at), 0.0f, 1e-4f);
    }
    painter->Paint();
    ASSERT_EQ(Stamps().size(), 1u);
    EXPECT_NEAR(glm::length(Stamps()[0]->transform().localPosition() - Vec3(-0.4f, -0.4f, 0.0f)), 0.0f,
                1e-3f);
}

TEST_F(PaintTexturePainterTest, WhereTheSpotIsNotOnAMeshColliderNothingIsPaintedAndTheCursorHides) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Object& cursor = *world.FindByPath("Machines/PaintCrane/Canvas/Cursor");
    Object* blockObject = levels->getCurrentTask()->Find("During/Block");
    ASSERT_NE(blockObject, nullptr);
    Object& block = *blockObject;
    struct Case {
        const char* what;
        Vec3 aim;
        bool block;
        const char* line;
    };
    const Case cases[] = {
        {"the spray reaches nothing within 3 units", Vec3(0.0f, 30.0f, -2.0f), false, "didnt hit"},
        // A block beside the nozzle, off the camera's screen: its mirror image lies beside the surface.
        {"the mirrored ray meets nothing", Vec3(2.5f, 0.0f, -1.8f), true, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        block.SetActive(c.block);
        Frames(1);
        AimAtPoint(c.aim);
        LogCapture log;
        hud->Paint(true);
        Frames(5);
        EXPECT_TRUE(Stamps().empty());
        EXPECT_EQ(painter->brushCounter, 0);
        EXPECT_FALSE(cursor.activeSelf());
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_FALSE(log.Contains("painting"));
        hud->Paint(false);
    }
    // A spot whose mirrored ray ends on a box collider: it is seen ("painting") but not paintable.
    block.SetActive(false);
    Object& plate = world.CreateObject("Plate");
    plate.transform().SetPosition({0.0f, 0.0f, -0.5f});
    plate.AddComponent<BoxCollider>()->size = Vec3(3.0f, 3.0f, 0.1f);
    Frames(1);
    AimAtPoint(Vec3(0.0f, 0.0f, -0.5f));
    LogCapture log;
    painter->Paint();
    EXPECT_TRUE(log.Contains("painting"));
    EXPECT_TRUE(Stamps().empty());
    EXPECT_EQ(painter->brushCounter, 0);
}

TEST_F(PaintTexturePainterTest, StampsCarryTheBrushColourThenTwiceTheBrushSizeAsAlpha) {
    ASSERT_NO_FATAL_FAILURE(Start());
    painter->Paint();
    painter->Paint();
    painter->SetBrushSize(0.5f);
    EXPECT_EQ(world.FindByPath("Machines/PaintCrane/Canvas/Cursor")->transform().localScale(), Vec3(0.5f));
    painter->Paint();
    painter->Paint();
    const std::vector<Object*> stamps = Stamps();
    ASSERT_EQ(stamps.size(), 4u);
    const struct {
        float alpha, scale;
    } expected[] = {{0.25f, 0.3f}, {0.6f, 0.3f}, {0.6f, 0.5f}, {1.0f, 0.5f}};
    for (size_t i = 0; i < stamps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "stamp " << i);
        EXPECT_TRUE(stamps[i]->activeSelf());
        const Color c = Tint(*stamps[i]);
        EXPECT_EQ(c.r, 1.0f);
        EXPECT_EQ(c.g, 0.0f);
        EXPECT_NEAR(c.a, expected[i].alpha, 1e-6f);
        EXPECT_NEAR(stamps[i]->transform().localScale().x, expected[i].scale, 1e-6f);
        EXPECT_EQ(stamps[i]->transform().localScale(), Vec3(stamps[i]->transform().localScale().x));
    }
    EXPECT_EQ(painter->brushCounter, 4);
    // The templates stay as they were.
    EXPECT_FALSE(world.FindByPath("Machines/PaintCrane/Canvas/Brush")->activeSelf());
    EXPECT_EQ(Tint(*world.FindByPath("Machines/PaintCrane/Canvas/Brush")), (Color{1, 1, 1, 1}));
}

TEST_F(PaintTexturePainterTest, DecalModeLaysUntintedDecalsAndShowsTheDecalCursor) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* cursor =
        world.FindByPath("Machines/PaintCrane/Canvas/Cursor")->GetComponent<render::SpriteRenderer>();
    EXPECT_EQ(cursor->sprite.path, "textures/paint_cursor.png");
    painter->SetBrushMode(Painter_BrushMode::DECAL);
    EXPECT_EQ(cursor->sprite.path, "textures/paint_cursor_decal.png");
    painter->Paint();
    painter->Paint();
    for (Object* stamp : Stamps()) EXPECT_EQ(Tint(*stamp), (Color{0, 1, 0, 1})) << "the decal's own colour";
    painter->SetBrushMode(Painter_BrushMode::PAINT);
    EXPECT_EQ(cursor->sprite.path, "textures/paint_cursor.png");
    painter->Paint();
    ASSERT_EQ(Stamps().size(), 3u);
    EXPECT_NEAR(Tint(*Stamps()[2]).r, 1.0f, 1e-6f);
    EXPECT_NEAR(Tint(*Stamps()[2]).a, 0.6f, 1e-6f);
}

TEST_F(PaintTexturePainterTest, With850PaintedFramesThePaintIsCompleteAndTheTaskEndsOnThatFrame) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Object& spray = *world.FindByPath("Machines/PaintCrane/Spray");
    hud->Paint(true);
    Frames(849);
    EXPECT_EQ(painter->brushCounter, 849);
    EXPECT_NEAR(bar->fillAmount(), 849.0f / 850.0f, 1e-6f);
    EXPECT_TRUE(spray.activeSelf());
    EXPECT_FALSE(TaskEnded());
    // Frames in which the nozzle points away do not count.
    AimAtPoint({0.0f, 40.0f, -2.0f});
    Frames(20);
    EXPECT_EQ(painter->brushCounter, 849);
    EXPECT_TRUE(hud->isPainting);
    AimAt({0.3f, 0.6f});
    Frames(1);
    EXPECT_EQ(painter->brushCounter, 850);
    EXPECT_EQ(Stamps().size(), 850u);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_TRUE(TaskEnded());
    EXPECT_FALSE(hud->isPainting);
    EXPECT_FALSE(spray.activeSelf()) << "the spray stops on the frame the paint is complete";
}

TEST_F(PaintTexturePainterTest, EachPaintTaskCountsItsOwnStampsAndEndsOnce) {
    ASSERT_NO_FATAL_FAILURE(Start(2, true));
    for (int i = 0; i < 850; ++i) painter->Paint();
    ASSERT_TRUE(TaskEnded());
    Object* first = levels->getCurrentTask();
    // Painting on during the hand-over lays stamps but does not end the task again (a second report
    // would bring the hand-over flash back after the next task has begun).
    Seconds(0.5f);
    for (int i = 0; i < 5; ++i) painter->Paint();
    Seconds(0.6f);
    ASSERT_TRUE(world.FindByPath("UI/HUD/Blink")->activeSelf());
    world.FindByPath("UI/HUD/Blink")->SetActive(false);
    Frames(3);
    Object* second = levels->getCurrentTask();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->name(), "PaintTask 2");
    Seconds(2.0f);
    EXPECT_EQ(levels->getCurrentTask(), second) << "the first task was reported once";
    EXPECT_FALSE(world.FindByPath("UI/HUD/Blink")->activeSelf());

    AimAt({0.5f, 0.5f});
    for (int i = 0; i < 849; ++i) painter->Paint();
    EXPECT_EQ(painter->brushCounter, 849);
    EXPECT_FALSE(TaskEnded()) << "the second task needs its own 850 stamps";
    painter->Paint();
    EXPECT_TRUE(TaskEnded());
    EXPECT_EQ(Stamps().size(), 850u + 5u + 850u) << "the stamps stay for the rest of the scene";
}

}  // namespace
