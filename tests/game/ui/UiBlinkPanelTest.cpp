// The blink panel between two tasks: its clip flashes it and switches it off, and that switch-off
// starts the level's next task; tearing the scene down mid-flash advances nothing.
#include "UiTestSupport.hpp"
#include "engine/scene/Content.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/ui/ResetBlink.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

// Level 1 has two tasks and a crowd after them, so finishing either task goes through the panel. The
// HUD comes before the game content, so a scene teardown reaches the panel while the level still lives.
const char* kScene = R"({ "objects": [
  { "name": "Flow", "components": [ { "type": "SceneController" } ] },
  { "name": "Canvas", "components": [ { "type": "DialogManager", "Screens": [
      { "_ScreenName": "Gameplay", "ScreenObject": { "path": "Gameplay" } } ] } ],
    "children": [
      { "name": "Hud", "components": [ { "type": "GamplayUIController", "blinkPanel": { "path": "/Canvas/Gameplay/Blink" } } ] },
      { "name": "Gameplay", "children": [
        { "name": "Blink", "active": false, "components": [
            { "type": "Image", "color": [1, 1, 1, 0] },
            { "type": "Animation", "clip": "anim/blink_flash.json" },
            { "type": "ResetBlink" } ] } ] } ] },
  { "name": "Game", "components": [ { "type": "GameController" } ], "children": [
    { "name": "Mode0", "children": [
      { "name": "Levels", "components": [ { "type": "LevelsController", "levelTime": [300] }, { "type": "StarController" } ],
        "children": [ { "name": "Level1", "active": false, "children": [
          { "name": "PickTask", "active": false }, { "name": "DropTask", "active": false }, { "name": "Crowd" } ] } ] } ] } ] }
] })";

struct BlinkPanelTest : UiTest {
    void SetUp() override {
        UiTest::SetUp();
        Content::SetRoot(SLIPWAY_CONTENT_DIR);
        Load(kScene);
        Frames(1);  // LevelsController starts and shows the first task
        levels = Find("Game/Mode0/Levels").GetComponent<LevelsController>();
        ASSERT_TRUE(Find("Game/Mode0/Levels/Level1/PickTask").activeSelf());
    }
    bool Active(const std::string& path) { return Find(path).activeSelf(); }
    LevelsController* levels = nullptr;
};

}  // namespace

TEST_F(BlinkPanelTest, TheFlashEndsByItselfAndItsEndStartsTheNextTask) {
    levels->TaskComplete(0);
    Frames(1);
    ASSERT_TRUE(Active("Canvas/Gameplay/Blink"));
    EXPECT_TRUE(Active("Game/Mode0/Levels/Level1/PickTask")) << "the finished task stays up during the flash";
    Seconds(1.0f);
    EXPECT_TRUE(Active("Canvas/Gameplay/Blink"));
    Seconds(0.6f);
    EXPECT_FALSE(Active("Canvas/Gameplay/Blink"));
    EXPECT_FALSE(Active("Game/Mode0/Levels/Level1/PickTask"));
    EXPECT_TRUE(Active("Game/Mode0/Levels/Level1/DropTask"));

    // The panel flashes again for the next hand-over, this time completing the level past the crowd.
    levels->TaskComplete(0);
    Seconds(1.7f);
    EXPECT_FALSE(Active("Canvas/Gameplay/Blink"));
    EXPECT_TRUE(levels->m_level.areAllTasksComplete());
    EXPECT_EQ(Prefs::GetInt(PrefKeys::PlayerCash), 5000);
}

TEST_F(BlinkPanelTest, HidingThePanelAnyOtherWayAlsoHandsOver) {
    levels->TaskComplete(0);
    Frames(1);
    Find("Canvas/Gameplay").SetActive(false);  // the screen goes away mid-flash
    EXPECT_TRUE(Active("Game/Mode0/Levels/Level1/DropTask"));
    EXPECT_FALSE(Active("Canvas/Gameplay/Blink"));
}

TEST_F(BlinkPanelTest, LeavingTheSceneMidFlashAdvancesNothing) {
    levels->TaskComplete(0);
    Frames(1);
    Find("Game/Mode0/Levels/Level1/PickTask").SetActive(false);
    levels->m_level.currentTaskNo = 1;  // on the last task: a hand-over now would complete the level
    Find("Game/Mode0/Levels/Level1/DropTask").SetActive(true);
    ASSERT_TRUE(Active("Canvas/Gameplay/Blink"));
    world.ClearScene();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::PlayerCash), 0);
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::LevelsUnlocked));
}
