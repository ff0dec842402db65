// The parking targets of the real gameplay scene: level 1's first task (take the roof crane to the plate
// store) ends the moment a collider tagged "Player" (the crane's hook) enters the target's column, at
// any height, and the level hands over through the blink panel with nothing logged as an error.
#include "DrivingTestSupport.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "game/flow/SceneController.hpp"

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
