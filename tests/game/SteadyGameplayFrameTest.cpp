// A steady gameplay frame allocates nothing: level 1 of the real gameplay scene with its HUD, timer,
// stars, physics and the roof crane being driven, headless (as the bot and tests run it). The crane is
// driven through its virtual axes, as the HUD's sliders do, so the bot's own bookkeeping is not counted.
#include "MachinesTestSupport.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/bot/BotSystem.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "tests/support/AllocationCounter.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct SteadyGameplayFrame : MachineFixture {};

TEST_F(SteadyGameplayFrame, DrivingTheRoofCraneAllocatesNothing) {
    SceneManager& scenes = SceneManager::For(world);
    ASSERT_TRUE(scenes.LoadBuildList());
    ASSERT_TRUE(scenes.LoadSceneNow(4));
    BotSystem::For(world).level = 1;  // straight into level 1, no bot at the controls
    Frames(60);
    LevelsController* levels = GameController::instance->m_levelController.Get();
    ASSERT_NE(levels->getCurrentTask(), nullptr);
    // The crane travels and its trolley runs: every frame moves bodies, colliders and the HUD's sliders.
    Input::SetVirtualAxis("CraneTravel", 0.6f, InputState::kBotWriter);
    Input::SetVirtualAxis("CraneTrolley", -0.4f, InputState::kBotWriter);
    Frames(120);  // working lists sized to the motion
    slipway::test::AllocationWindow window;
    Frames(30);
    window.Close();
    EXPECT_EQ(window.Count(), 0) << "allocations in 30 steady frames";
    Input::ClearVirtualAxis("CraneTravel", InputState::kBotWriter);
    Input::ClearVirtualAxis("CraneTrolley", InputState::kBotWriter);
}

}  // namespace
