// The crane, arm-machine and lifter levels of the real gameplay scene, played headless from the first
// task to the level-complete screen by the scripted player (virtual axes and HUD buttons only), with
// real physics: what the level stores at the end (unlock, stars, cash, time).
#include "MachinesDriver.hpp"
#include "MachinesTestSupport.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/SceneController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct MachinesLevelTest : MachineFixture, ::testing::WithParamInterface<int> {
    void SetUp() override {
        MachineFixture::SetUp();
        Ads::Use(&ads);
    }
    void TearDown() override {
        Ads::Use(nullptr);
        MachineFixture::TearDown();
    }
    RecordingAdService ads;
};

TEST_P(MachinesLevelTest, TheScriptedPlayerFinishesTheLevelWithAllThreeStars) {
    const int level = GetParam();
    LogCapture log;
    SceneManager& scenes = SceneManager::For(world);
    ASSERT_TRUE(scenes.LoadBuildList());
    ASSERT_TRUE(scenes.LoadSceneNow(4));
    ASSERT_TRUE(SceneController::instance);
    SceneController::instance->currentLevel = level;
    LevelsController* levels = GameController::instance->m_levelController.Get();
    const float limit = levels->levelTime.at(size_t(level - 1));

    MachineDriver driver(world);
    Object* complete = world.FindByPath("Canvas/LevelCompleteScreen");
    ASSERT_NE(complete, nullptr);
    int elapsed = -1;
    while (!complete->activeInHierarchy() && Time::timeSinceLevelLoad() < limit) {
        driver.Step();
        world.RunFrame(kDt);
        if (elapsed < 0 && levels->m_level.areAllTasksComplete()) elapsed = int(Time::timeSinceLevelLoad());
    }
    driver.Release();
    ASSERT_TRUE(complete->activeInHierarchy()) << "stuck at task '"
                                               << (levels->getCurrentTask() ? levels->getCurrentTask()->name() : "")
                                               << "' after " << Time::timeSinceLevelLoad() << " s; "
                                               << driver.Status();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::LevelsUnlocked), level + 1);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::StarLevel(level)), 3);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::PlayerCash), 5000);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::levelTimeValue(level)), elapsed);
    EXPECT_GT(elapsed, 5);
    const bool glowBuilt = ComponentRegistry::Find("ParkingAnim") != nullptr;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error && (glowBuilt || line.text.find("no ParkingAnim") == std::string::npos))
            ADD_FAILURE() << line.text;
}

// 2: magnet (two hooks) and welder; 3: claw twice; 4: lifter, fixed crane and welder; 8: claw and
// welder, two seams.
INSTANTIATE_TEST_SUITE_P(Levels, MachinesLevelTest, ::testing::Values(2, 3, 4, 8),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
