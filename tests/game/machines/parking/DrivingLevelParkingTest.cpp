// The parking targets of the real gameplay scene: level 1's first task (take the roof crane to the plate
// store) ends the moment a collider tagged "Player" (the crane's hook) enters the target's column, at
// any height, and the level hands over through the blink panel with nothing logged as an error. The
// targets glow with the scene's glow material and textures, and every target an arm machine uses has a
// glow it can end.
#include <algorithm>
#include <functional>

#include "DrivingTestSupport.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "game/flow/SceneController.hpp"
#include "game/machines/arm/PickDropTask1.hpp"
#include "game/machines/arm/WeldingTask1Controller.hpp"
#include "game/machines/parking/ParkingAnim.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

TEST_F(DrivingTest, LevelOnesCraneTaskEndsWhenTheHookEntersThePlateStoreTarget) {
    LogCapture log;
    Layers::Load();
    RecordingAdService ads;
    Ads::Use(&ads);
    SceneManager& scenes = SceneManager::For(world);
    ASSERT_TRUE(scenes.LoadBuildList());
    ASSERT_TRUE(scenes.LoadSceneNow(4));
    LevelsController* levels = GameController::instance->m_levelController.Get();
    const std::string task =
        "GameController/LevelMode/Levels/Level1/PlayerMoveTask RoofCrane to the plate store";
    Object& target = Find(task + "/ObjectsDuringTask/Target");
    Frames(3);
    ASSERT_EQ(levels->getCurrentTask(), &Find(task));

    // A stand-in for the crane's hook, high above the yard, travelling along the bridge towards the store.
    Object& hook = world.CreateObject("Hook");
    hook.SetTag("Player");
    hook.AddComponent<BoxCollider>();
    Object& blink = Find("Canvas/GameplayScreen/BlinkPanel");
    for (float x = 0; x <= 18 && target.activeSelf(); x += 0.1f) {
        hook.transform().SetPosition({x, 9, -20});
        Frames(1);
    }
    EXPECT_FALSE(target.activeSelf()) << "the target hides on entry";
    EXPECT_LT(hook.transform().position().x, 18.0f - 1.0f) << "entering the column is enough";
    Frames(1);
    EXPECT_TRUE(blink.activeInHierarchy()) << "the task is complete without delay";
    Ads::Use(nullptr);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(DrivingTest, TheScenesTargetsGlowWithItsGlowMaterialAndStepThroughItsTextures) {
    LogCapture log;
    Layers::Load();
    RecordingAdService ads;
    Ads::Use(&ads);
    SceneManager& scenes = SceneManager::For(world);
    ASSERT_TRUE(scenes.LoadBuildList());
    ASSERT_TRUE(scenes.LoadSceneNow(4));
    GameController* game = GameController::instance.Get();
    const std::shared_ptr<Material> glow = game->parkingGlowMaterial.value;
    ASSERT_NE(glow, nullptr) << "the glow material is loaded from the scene";
    ASSERT_GE(game->parkingGlowTextures.size(), 2u);
    for (const auto& texture : game->parkingGlowTextures) EXPECT_NE(texture.value, nullptr) << texture.path;
    auto shown = [&] {
        const auto& t = game->parkingGlowTextures;
        return int(
            std::find_if(t.begin(), t.end(), [&](const auto& a) { return a.value == glow->mainTexture; }) -
            t.begin());
    };

    // Level 1's first target, the plate store's patch: the glow in every slot, one texture after
    // another a second apart.
    const std::string levels = "GameController/LevelMode/Levels";
    Object& target =
        Find(levels + "/Level1/PlayerMoveTask RoofCrane to the plate store/ObjectsDuringTask/Target");
    auto* renderer = target.GetComponent<render::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(target.GetComponent<ParkingAnim>(), nullptr);
    Frames(3);
    ASSERT_GE(renderer->MaterialCount(), 1u);
    for (size_t i = 0; i < renderer->MaterialCount(); ++i) EXPECT_EQ(renderer->SharedMaterial(i), glow.get());
    const int first = shown();
    ASSERT_LT(first, int(game->parkingGlowTextures.size()));
    Seconds(1.0f);
    EXPECT_EQ(shown(), (first + 1) % int(game->parkingGlowTextures.size()));

    // Every target of a pick, drop or weld task, in every level, can glow and have its glow ended.
    Object& container = Find(levels);
    int checked = 0;
    std::function<void(Object&, const std::string&)> visit = [&](Object& o, const std::string& task) {
        if (o.CompareTag("Parking")) {
            SCOPED_TRACE(task);
            EXPECT_NE(o.GetComponent<ParkingAnim>(), nullptr);
            EXPECT_NE(o.GetComponent<render::MeshRenderer>(), nullptr);
            ++checked;
        }
        for (size_t i = 0; i < o.childCount(); ++i) visit(*o.GetChild(i), task);
    };
    for (size_t l = 0; l < container.childCount(); ++l) {
        Object& level = *container.GetChild(l);
        for (size_t t = 0; t < level.childCount(); ++t) {
            Object& task = *level.GetChild(t);
            if (task.GetComponent<PickDropTask1>() || task.GetComponent<WeldingTask1Controller>())
                visit(task, level.name() + "/" + task.name());
        }
    }
    EXPECT_GT(checked, 0) << "no targets found";
    Ads::Use(nullptr);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}
