// Level 8's opening drive in the real gameplay scene: the truck is the player's machine with the HUD's
// driving controls (and no crane panels), the on-screen accelerator, gear and brake move it through the
// scene's bindings, its patches show one at a time, and the claw task that follows hides the truck's
// controls again.
#include <algorithm>
#include <cmath>

#include "MachinesTestSupport.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/vehicles/VehicleStandardInput.hpp"
#include "engine/vehicles/WheeledVehicleController.hpp"
#include "game/bot/AutoPlayer.hpp"
#include "game/bot/BotSystem.hpp"
#include "game/flow/SceneController.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

constexpr const char* kTask =
    "GameController/LevelMode/Levels/Level8/PlayerMoveTask truck with the port stern frame";
constexpr const char* kControls = "Canvas/GameplayScreen/DrivingControls";
constexpr int kFinger = 3;

struct DrivingRoadVehicleTest : MachineFixture {
    void SetUp() override {
        MachineFixture::SetUp();
        Ads::Use(&ads);
        SceneManager& scenes = SceneManager::For(world);
        ASSERT_TRUE(scenes.LoadBuildList());
        ASSERT_TRUE(scenes.LoadSceneNow(4));
        SceneController::instance->currentLevel = 8;
        Frames(5);
        levels = GameController::instance->m_levelController.Get();
        truck = GameController::instance->m_playerController->m_player();
    }
    void TearDown() override {
        Ads::Use(nullptr);
        MachineFixture::TearDown();
    }
    Object& Find(const std::string& path) {
        Object* o = world.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void Press(const std::string& control) {
        auto at = ui::EventSystem::ScreenCenterOf(Find(std::string(kControls) + "/" + control));
        ASSERT_TRUE(at) << control;
        ui::EventSystem::For(world).PointerDown(kFinger, *at);
        m_at = *at;
    }
    void Release() { ui::EventSystem::For(world).PointerUp(kFinger, m_at); }
    void Tap(const std::string& control) {
        Press(control);
        Frames(1);
        Release();
        Frames(1);
    }
    float Speed() { return truck->GetComponent<WheeledVehicleController>()->ForwardSpeed(); }
    bool PatchShown(int i) {
        return Find(std::string(kTask) + "/ObjectsDuringTask/Route to the plate store")
            .GetChild(size_t(i))
            ->activeSelf();
    }

    RecordingAdService ads;
    LevelsController* levels = nullptr;
    Object* truck = nullptr;
    Vec2 m_at{0.0f};
};

}  // namespace

TEST_F(DrivingRoadVehicleTest, TheTruckIsDrivenWithTheHudsControlsAndTheClawTaskPutsThemAway) {
    ASSERT_EQ(levels->getCurrentTask(), &Find(kTask));
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->name(), "RoadVehicle");
    EXPECT_TRUE(truck->CompareTag("Player"));
    EXPECT_TRUE(Find(kControls).activeInHierarchy());
    for (const char* panel : {"RoofCraneUI", "ArmCraneUI", "ClawUI", "WeldingUI"})
        EXPECT_FALSE(Find(std::string("Canvas/GameplayScreen/ControlPanels/") + panel).activeSelf()) << panel;
    EXPECT_EQ(
        std::string(PatchShown(0) ? "1" : "0") + (PatchShown(1) ? "1" : "0") + (PatchShown(2) ? "1" : "0"),
        "100");

    // The touch-screen path: with the standard input off, only the on-screen controls drive.
    Find(kControls).GetComponent<VehicleStandardInput>()->SetEnabled(false);
    Press("Accelerator");
    Seconds(2);
    EXPECT_GT(Speed(), 2.0f) << "the accelerator drives forward";
    Release();
    Tap("Brake");
    Seconds(3);
    EXPECT_NEAR(Speed(), 0.0f, 0.05f) << "the brake's handbrake stops it and holds it";
    Tap("Gear");
    EXPECT_TRUE(Find(std::string(kControls) + "/Gear/Reverse").activeSelf());
    Press("Accelerator");
    Seconds(1);
    EXPECT_LT(Speed(), -1.0f) << "in reverse the accelerator backs it up";
    Release();
    Tap("Gear");
    EXPECT_TRUE(Find(std::string(kControls) + "/Gear/Forward").activeSelf());

    // The bot takes the wheel from here (through the standard input) to the end of the drive.
    Find(kControls).GetComponent<VehicleStandardInput>()->SetEnabled(true);
    BotSystem& bot = BotSystem::For(world);
    bot.autoplay = true;
    bot.level = 8;
    bool sawSecond = false;
    for (int i = 0; i < 60 * 60 && levels->getCurrentTask() == &Find(kTask); ++i) {
        Frames(1);
        if (PatchShown(1)) {
            sawSecond = true;
            EXPECT_FALSE(PatchShown(0) || PatchShown(2));
        }
    }
    EXPECT_TRUE(sawSecond);
    Seconds(3);
    ASSERT_TRUE(GameController::instance->m_playerController->isPlayerEqualTo(PlayerName::ClawArmMachine))
        << bot.Player()->Status();
    EXPECT_FALSE(Find(kControls).activeSelf()) << "the claw machine puts the driving controls away";
    EXPECT_FALSE(truck->activeSelf());
}

// The same controls drive the road roller when level 3's last task makes it the machine in use.
TEST_F(DrivingRoadVehicleTest, TheHudsControlsFollowTheMachineInUseToTheRoadRoller) {
    SceneManager::For(world).LoadSceneNow(4);
    SceneController::instance->currentLevel = 3;
    Frames(5);
    levels = GameController::instance->m_levelController.Get();
    for (int i = 0;
         i < 8 && !GameController::instance->m_playerController->isPlayerEqualTo(PlayerName::RoadRoller);
         ++i) {
        levels->ChangeTask();
        Frames(3);
    }
    Object* roller = GameController::instance->m_playerController->m_player();
    ASSERT_NE(roller, nullptr);
    ASSERT_EQ(roller->name(), "RoadRoller");
    ASSERT_TRUE(Find(kControls).activeInHierarchy()) << "the roller shows the driving controls";
    auto* input = Find(kControls).GetComponent<VehicleStandardInput>();
    EXPECT_EQ(input->target.Get(), roller->GetComponent<WheeledVehicleController>());

    input->SetEnabled(false);
    truck = roller;
    Press("Accelerator");
    Seconds(2);
    EXPECT_GT(Speed(), 1.0f) << "the on-screen accelerator drives the roller, not the parked truck";
    Release();
}

// The paint bay stands on the truck's way to the plate store: the car paint is offered while the truck
// is under the bay's spray arms and goes again once it has driven on.
TEST_F(DrivingRoadVehicleTest, TheCarPaintIsOfferedWhileTheTruckDrivesThroughThePaintBay) {
    ASSERT_EQ(levels->getCurrentTask(), &Find(kTask));
    Object& offer = Find("Canvas/GameplayScreen/CarPaint/PaintTruck");
    const Vec3 bay = Find("GameController/LevelMode/Yard/PaintBay").transform().position();
    EXPECT_FALSE(offer.activeSelf()) << "not offered at the start, before the bay";
    BotSystem& bot = BotSystem::For(world);
    bot.autoplay = true;
    bot.level = 8;
    int offeredFrames = 0;
    float nearest = 1e9f;
    for (int i = 0; i < 60 * 60 && levels->getCurrentTask() == &Find(kTask); ++i) {
        Frames(1);
        if (!offer.activeSelf()) continue;
        ++offeredFrames;
        const Vec3 at = truck->transform().position();
        nearest = std::min(nearest, std::hypot(at.x - bay.x, at.z - bay.z));
        EXPECT_LT(std::hypot(at.x - bay.x, at.z - bay.z), 6.0f) << "offered only in the bay";
    }
    EXPECT_GT(offeredFrames, 10) << "the truck passes through the bay";
    EXPECT_LT(nearest, 1.0f) << "right under the arms";
    EXPECT_FALSE(offer.activeSelf());
}
