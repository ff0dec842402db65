// The player's machines and each task's set-up: which machine is current and visible, its essential
// objects, its starting point, the task's scenery groups, the camera reset on a machine change, the
// machine's control panels, and the game mode's content.
#include "SpineTestSupport.hpp"
#include "game/levels/PlayerConfig.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct MachinesTest : SpineTest {
    void StartLevel(std::vector<std::string> children, std::string extraRoots = "") {
        GameplayOptions o;
        o.extraRoots = std::move(extraRoots);
        o.levels.assign(9, {TaskObject("PickTask")});
        o.levels[0] = std::move(children);
        ASSERT_NO_FATAL_FAILURE(LoadGameplay(o));
        Frames(1);
    }
    std::string L1(const std::string& child) { return "Game/Mode0/Levels/Level1/" + child; }
    PlayerConfig* Config(const std::string& task) { return Find(L1(task)).GetComponent<PlayerConfig>(); }
    int CameraResets() { return Find("Angles").GetComponent<CountingCameraAngles>()->resets; }
    // Which of the seven control panels are showing.
    std::string Panels() {
        std::string out;
        for (int i = 0; i < 7; ++i) out += Active("UI/HUD/Panels/P" + std::to_string(i)) ? '1' : '0';
        return out;
    }
    // The current task's hand-over: its end, the delay, and the blink panel's end.
    void FinishTask(const std::string& task) {
        Config(task)->EndTask();
        RunUntil(Time::timeSinceLevelLoad() + 1.05f);
        EndBlink();
    }
};

}  // namespace

TEST_F(MachinesTest, MachinesAreShownHiddenAndMadeCurrentByName) {
    ASSERT_NO_FATAL_FAILURE(StartLevel({}));
    Object& roof = Find("Machines/Roof");
    Object& claw = Find("Machines/Claw");
    Object& fixed = Find("Machines/Fixed");
    EXPECT_FALSE(roof.activeSelf() || claw.activeSelf() || fixed.activeSelf())
        << "no machine is visible at first";
    EXPECT_EQ(machines->m_player(), nullptr);

    machines->SetVehicle(PlayerName::ClawArmMachine);
    machines->SetActiveVehicle(PlayerName::FixedCrane);
    EXPECT_TRUE(claw.activeSelf());
    EXPECT_TRUE(fixed.activeSelf());
    EXPECT_FALSE(roof.activeSelf());
    EXPECT_EQ(machines->m_player(), &claw);
    EXPECT_TRUE(machines->isPlayerEqualTo(PlayerName::ClawArmMachine));
    EXPECT_FALSE(machines->isPlayerEqualTo(PlayerName::FixedCrane));
    // Essential objects on, then inessential ones off: one listed in both ends inactive.
    EXPECT_TRUE(Active("ClawRail"));
    EXPECT_FALSE(Active("Shared"));

    machines->SetPlayer(PlayerName::RoofCrane);
    EXPECT_EQ(machines->m_player(), &roof);
    EXPECT_FALSE(roof.activeSelf()) << "SetPlayer shows nothing";
    EXPECT_TRUE(claw.activeSelf());

    machines->SetVehicle(PlayerName::RoofCrane);
    EXPECT_TRUE(roof.activeSelf());
    EXPECT_FALSE(claw.activeSelf());
    EXPECT_FALSE(fixed.activeSelf());
    EXPECT_TRUE(Active("RoofHook"));

    // A name no entry carries: every machine hidden, none current, and showing it does nothing.
    machines->SetVehicle(PlayerName::PaintCrane);
    EXPECT_EQ(machines->m_player(), nullptr);
    EXPECT_FALSE(machines->isPlayerEqualTo(PlayerName::PaintCrane));
    EXPECT_FALSE(roof.activeSelf() || claw.activeSelf() || fixed.activeSelf());
    machines->SetActiveVehicle(PlayerName::RailsMove);
    EXPECT_EQ(machines->getVehicle(PlayerName::RailsMove), nullptr);
    EXPECT_EQ(machines->getVehicleIndex(PlayerName::FixedCrane), 2);
}

TEST_F(MachinesTest, AStartingPointMovesOnlyTheCurrentMachine) {
    ASSERT_NO_FATAL_FAILURE(StartLevel({}));
    Object& spot = world().CreateObject("Spot");
    spot.transform().SetPosition({5, 1, -3});
    spot.transform().SetEulerAngles({0, 90, 0});

    LogCapture log;
    machines->SetPlayerStartingPoint(&spot);  // no current machine: only remembered
    EXPECT_TRUE(log.Contains("currentVehicleNo:-1"));
    EXPECT_NEAR(Find("Machines/Claw").transform().position().x, 200.0f, 1e-4f);

    machines->SetPlayer(PlayerName::ClawArmMachine);
    machines->SetPlayerStartingPoint(&spot);
    EXPECT_TRUE(log.Contains("currentVehicleNo:1"));
    const Transform& claw = Find("Machines/Claw").transform();
    EXPECT_NEAR(glm::distance(claw.position(), Vec3(5, 1, -3)), 0.0f, 1e-4f);
    EXPECT_NEAR(claw.eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(MachinesTest, TaskSetUpPicksPlacesAndShowsTheMachineAndResetsTheCameraOnlyOnAChange) {
    const std::string claw = R"("playerVehicleConfig": { "m_vehicleName": "ClawArmMachine" })";
    ASSERT_NO_FATAL_FAILURE(StartLevel(
        {
            TaskObject("PickTask", claw + R"(, "hasPlayerStartingPoint": true)", "[10, 0, 4]"),
            TaskObject("DropTask", claw, "[50, 0, 50]"),
            TaskObject(
                "WeldTask",
                R"("playerVehicleConfig": { "m_vehicleName": "RoofCrane" }, "hasPlayerStartingPoint": true,
            "activeVehicles": [ { "m_vehicleName": "FixedCrane", "vehicleTransform": { "path": "/FixedSpot" } },
                                { "m_vehicleName": "ClawArmMachine" } ])",
                "[-7, 0, 0]"),
        },
        R"(, { "name": "FixedSpot", "position": [0, 0, 30] })"));

    // The first set-up waits a frame for the scene to wake.
    PlayerConfig* pick = Config("PickTask");
    EXPECT_FALSE(pick->hasPlayerInitialized);
    EXPECT_FALSE(Active("Machines/Claw"));
    Frames(1);
    ASSERT_TRUE(pick->hasPlayerInitialized);
    EXPECT_TRUE(Active("Machines/Claw"));
    EXPECT_NEAR(Find("Machines/Claw").transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(Find("Machines/Claw").transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(Active(L1("PickTask/AtEnd")));
    EXPECT_TRUE(Active(L1("PickTask/During")));
    EXPECT_EQ(CameraResets(), 1);
    Frames(1);
    EXPECT_EQ(Panels(), "0100100") << "the claw machine's panels ArmCraneUI and ClawUI";

    // The end swaps the groups; the hand-over starts the next task with the same machine.
    Config("PickTask")->EndTask();
    EXPECT_TRUE(Active(L1("PickTask/AtEnd")));
    EXPECT_FALSE(Active(L1("PickTask/During")));
    Find("UI/HUD/Panels/P4").SetActive(false);  // changed during the task; set up again below
    RunUntil(Time::timeSinceLevelLoad() + 1.05f);
    ASSERT_NO_FATAL_FAILURE(EndBlink());
    Frames(2);
    EXPECT_TRUE(Config("DropTask")->hasPlayerInitialized);
    EXPECT_EQ(CameraResets(), 1) << "same machine: the camera angles carry on";
    EXPECT_NEAR(Find("Machines/Claw").transform().position().x, 10.0f, 1e-4f)
        << "no starting point: stays put";
    EXPECT_EQ(Panels(), "0100100")
        << "the machine was hidden and shown again, so its panels were set up again";

    ASSERT_NO_FATAL_FAILURE(FinishTask("DropTask"));
    Frames(2);
    EXPECT_TRUE(Config("WeldTask")->hasPlayerInitialized);
    EXPECT_EQ(machines->m_player(), &Find("Machines/Roof"));
    EXPECT_NEAR(Find("Machines/Roof").transform().position().x, -7.0f, 1e-4f);
    EXPECT_TRUE(Active("Machines/Fixed"));
    EXPECT_NEAR(Find("Machines/Fixed").transform().position().z, 30.0f, 1e-4f);
    EXPECT_TRUE(Active("Machines/Claw")) << "an extra machine without a transform is shown where it stands";
    EXPECT_NEAR(Find("Machines/Claw").transform().position().x, 10.0f, 1e-4f);
    EXPECT_EQ(CameraResets(), 2);
    EXPECT_EQ(Panels(), "1000000")
        << "only the current machine's panels; the extra claw machine's stay hidden";
}

TEST_F(MachinesTest, ATaskNamingAMachineNobodyHasLeavesThePlayerWithoutOne) {
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(
        StartLevel({TaskObject("PickTask", R"("playerVehicleConfig": { "m_vehicleName": "PaintCrane" })")}));
    Frames(3);
    EXPECT_FALSE(Config("PickTask")->hasPlayerInitialized);
    EXPECT_EQ(machines->m_player(), nullptr);
    EXPECT_FALSE(Active("Machines/Roof") || Active("Machines/Claw") || Active("Machines/Fixed"));
    EXPECT_TRUE(log.Contains("no machine named PaintCrane"));
}

TEST_F(MachinesTest, ATaskObjectWithoutItsThreeChildrenIsReportedAndStillSetUp) {
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartLevel({R"({ "name": "PickTask", "active": false, "components": [
        { "type": "PlayerConfig", "playerVehicleConfig": { "m_vehicleName": "FixedCrane" }, "hasPlayerStartingPoint": true } ] })"}));
    Frames(2);
    EXPECT_TRUE(log.Contains("a task object needs children 0"));
    EXPECT_TRUE(Active("Machines/Fixed"));
    EXPECT_NEAR(Find("Machines/Fixed").transform().position().x, 300.0f, 1e-4f);
    Config("PickTask")->EndTask();  // nothing to swap; the level still advances
    RunUntil(Time::timeSinceLevelLoad() + 1.05f);
    EXPECT_TRUE(levels->m_level.areAllTasksComplete());
}

TEST_F(MachinesTest, TheGameModeSelectsItsContentAndModeOnePlaysLevelOne) {
    struct Case {
        int mode;
        int selectedLevel;
        bool mode0Active, mode1Active;
        int levelAfter;
        bool modeUnlockedStored;
    };
    const Case cases[] = {{0, 4, true, false, 4, false}, {1, 4, false, true, 1, true}};
    for (const Case& c : cases) {
        NewWorld();
        Prefs::DeleteAll();
        analytics.events.clear();
        GameplayOptions o;
        o.modeNumber = c.mode;
        o.currentLevel = c.selectedLevel;
        o.levels.assign(9, {TaskObject("PickTask")});
        ASSERT_NO_FATAL_FAILURE(LoadGameplay(o));
        EXPECT_EQ(GameController::instance.Get(), Find("Game").GetComponent<GameController>());
        EXPECT_EQ(GameController::instance->m_levelController.Get(), levels)
            << "found below, inactive ones too";
        Frames(1);
        EXPECT_EQ(Active("Game/Mode0"), c.mode0Active) << "mode " << c.mode;
        EXPECT_EQ(Active("Game/Mode1"), c.mode1Active) << "mode " << c.mode;
        EXPECT_EQ(SceneController::instance->currentLevel, c.levelAfter);
        EXPECT_EQ(Prefs::HasKey("ModeUnlocked"), c.modeUnlockedStored);
        EXPECT_EQ(Prefs::GetInt("ModeUnlocked"), 0);
        ASSERT_FALSE(analytics.events.empty());
        EXPECT_EQ(analytics.events.front(), "dorvane" + std::to_string(c.levelAfter) + "started");
    }
}

TEST_F(MachinesTest, EachGameplaySceneTakesTheGameControllerSlot) {
    GameplayOptions o;
    o.levels.assign(9, {TaskObject("PickTask")});
    ASSERT_NO_FATAL_FAILURE(LoadGameplay(o));
    GameController* first = GameController::instance.Get();
    ASSERT_NE(first, nullptr);
    Object& second = world().CreateObject("SecondGame");
    second.AddComponent<GameController>();
    EXPECT_EQ(GameController::instance.Get(), first) << "a live instance keeps the slot";

    world().Destroy(Find("Game"));
    Frames(1);
    EXPECT_FALSE(GameController::instance);
    Object& third = world().CreateObject("ThirdGame");
    auto* fresh = third.AddComponent<GameController>();
    EXPECT_EQ(GameController::instance.Get(), fresh);
}
