// Arm machines: what CollisionController does when a sensor touches a target (two-hook magnet picks,
// drops that leave the placed copy behind, the claw's grab and release thresholds, welding whose
// progress survives an interruption) and how each finished task reaches the level a second later.
#include "MachinesTestSupport.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/machines/arm/CollisionController.hpp"
#include "game/machines/arm/ObjectDetector.hpp"
#include "game/ui/GamplayUIController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

// A machine with a tool turned 30 degrees, two sensors on it, an attachment point, a claw jaw and sparks.
std::string ArmMachine(const std::string& name, int totalHooks) {
    return R"({ "name": ")" + name +
           R"(", "position": [0, 0, 0], "components": [ { "type": "CollisionController",
        "pickObjectParent": { "path": "Tool/Attach" }, "totalHooks": )" +
           std::to_string(totalHooks) + R"(, "WeldingParticles": { "path": "Tool/Sparks" },
        "clawTransform": { "path": "Tool/Jaw" } } ],
      "children": [ { "name": "Tool", "position": [0, 6, 0], "rotation": [0, 30, 0], "children": [
          { "name": "Attach", "position": [0, -1, 0] },
          { "name": "HookA", "position": [-1, 0, 0], "components": [ { "type": "ObjectDetector" } ] },
          { "name": "HookB", "position": [1, 0, 0], "components": [ { "type": "ObjectDetector" } ] },
          { "name": "Jaw" },
          { "name": "Sparks", "active": false } ] } ] })";
}

std::string Target(const std::string& name, const std::string& position, const std::string& tag = "Parking") {
    return R"({ "name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + position +
           R"(, "rotation": [0, 45, 0] })";
}

const char* kPick = R"({ "type": "PickDropTask1", "isPickTask": true })";
const char* kDrop = R"({ "type": "PickDropTask1", "isPickTask": false })";
const char* kWeld = R"({ "type": "WeldingTask1Controller" })";

struct MachinesArmTest : MachineFixture {
    void Start(const std::string& machine, int totalHooks, const std::vector<std::string>& tasks) {
        ASSERT_NO_FATAL_FAILURE(Load(MiniGameplay({{machine, ArmMachine(machine, totalHooks)}}, tasks)));
        levels = GameController::instance->m_levelController.Get();
        hud = world.FindByPath("UI/HUD")->GetComponent<GamplayUIController>();
        controller = world.FindByPath("Machines/" + machine)->GetComponent<CollisionController>();
        hookA = world.FindByPath("Machines/" + machine + "/Tool/HookA")->GetComponent<ObjectDetector>();
        hookB = world.FindByPath("Machines/" + machine + "/Tool/HookB")->GetComponent<ObjectDetector>();
        Frames(3);  // the first task sets its machine up; the machine starts
        ASSERT_TRUE(controller->Started());
    }
    // The target `name` of the task in progress, with a collider stand-in to hand to the sensors.
    Touch& TaskTarget(const std::string& name) {
        Object* t = levels->getCurrentTask()->Find("During/" + name);
        EXPECT_NE(t, nullptr) << name;
        if (!t->GetComponent<Touch>()) t->AddComponent<Touch>();
        return *t->GetComponent<Touch>();
    }
    bool TaskEnded() { return levels->getCurrentTask()->Find("AtEnd")->activeSelf(); }
    bool Active(const std::string& path) { return world.FindByPath(path)->activeSelf(); }
    std::string Notification() {
        return Active("UI/HUD/Note")
                   ? world.FindByPath("UI/HUD/Note/Frame/Label")->GetComponent<ui::Text>()->text
                   : "";
    }
    float WeldBar() { return world.FindByPath("UI/HUD/WeldFill")->GetComponent<ui::Image>()->fillAmount(); }
    // The blink panel shows exactly when the level controller has taken the completion.
    void ExpectHandOverAfter(float seconds) {
        Seconds(seconds - 0.05f);
        EXPECT_FALSE(Active("UI/HUD/Blink")) << "too early";
        Seconds(0.1f);
        EXPECT_TRUE(Active("UI/HUD/Blink"));
    }
    void NextTask() {
        world.FindByPath("UI/HUD/Blink")->SetActive(false);
        Frames(2);
    }

    LevelsController* levels = nullptr;
    GamplayUIController* hud = nullptr;
    CollisionController* controller = nullptr;
    ObjectDetector* hookA = nullptr;
    ObjectDetector* hookB = nullptr;
};

TEST_F(MachinesArmTest, ATwoHookPickWaitsForTheSecondHookAndADropLeavesThePlacedCopyBehind) {
    ASSERT_NO_FATAL_FAILURE(
        Start("MagnetArmMachine", 2,
              {TaskJson("PickTask plate", "MagnetArmMachine", kPick, Target("Plate", "[3, 0, 2]")),
               TaskJson("DropTask plate", "MagnetArmMachine", kDrop, Target("Placed", "[8, 1, 1]"))}));
    LogCapture log;
    Touch& plate = TaskTarget("Plate");
    const Quat plateRotation = plate.transform().rotation();

    hookA->OnTriggerEnter(plate);
    EXPECT_EQ(Notification(), "NOW BRING THE OTHER HOOK TO PICK THE OBJECT");
    EXPECT_EQ(controller->currentHookCount, 1);
    hookA->OnTriggerExit(plate);  // the first hook left before the second came
    EXPECT_EQ(controller->currentHookCount, 0);
    hookB->OnTriggerEnter(plate);
    EXPECT_EQ(controller->currentHookCount, 1) << "the second contact alone asks for the other hook again";
    EXPECT_EQ(plate.gameObject().parent()->name(), "During");
    EXPECT_FALSE(TaskEnded());

    hookA->OnTriggerEnter(plate);
    Object& attach = *world.FindByPath("Machines/MagnetArmMachine/Tool/Attach");
    EXPECT_EQ(plate.gameObject().parent(), &attach);
    EXPECT_NEAR(glm::length(plate.transform().localPosition()), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(plate.transform().rotation(), plateRotation)), 1.0f, 1e-5f)
        << "a magnet keeps the part's world rotation";
    EXPECT_EQ(plate.gameObject().tag(), "Untagged");
    EXPECT_TRUE(log.Contains("shipPart:Plate"));
    EXPECT_TRUE(log.Contains("XXXX"));
    EXPECT_TRUE(log.Contains("parkingAnim:"));
    EXPECT_TRUE(TaskEnded());
    ExpectHandOverAfter(1.0f);

    // Contacts with a used part (now untagged) change nothing.
    hookA->OnTriggerExit(plate);
    EXPECT_EQ(controller->currentHookCount, 2);

    NextTask();
    Touch& placed = TaskTarget("Placed");
    const Vec3 placedAt = placed.transform().position();
    hookB->OnTriggerEnter(placed);
    EXPECT_EQ(controller->currentHookCount, 0);
    EXPECT_EQ(controller->shipPart.Get(), &placed.gameObject());
    EXPECT_EQ(placed.gameObject().parent(), nullptr) << "the placed copy outlives the task's scenery";
    EXPECT_NEAR(glm::length(placed.transform().position() - placedAt), 0.0f, 1e-5f);
    EXPECT_EQ(placed.gameObject().tag(), "Untagged");
    EXPECT_TRUE(TaskEnded());
    Frames(1);
    EXPECT_EQ(world.FindObject("Plate", true), nullptr) << "the carried part is gone";
    ExpectHandOverAfter(1.0f);
}

TEST_F(MachinesArmTest, OnlyTargetsTaggedParkingDuringAPickDropOrWeldTaskDoAnything) {
    ASSERT_NO_FATAL_FAILURE(
        Start("MagnetArmMachine", 1,
              {TaskJson("PickTask nothing to mark", "MagnetArmMachine", "", Target("Plate", "[3, 0, 2]")),
               TaskJson("PickTask plate", "MagnetArmMachine", kPick,
                        Target("Crate", "[3, 0, 2]", "Untagged") + ", " + Target("Plate", "[3, 0, 2]"))}));
    hookA->OnTriggerEnter(TaskTarget("Plate"));
    EXPECT_EQ(controller->currentHookCount, 0) << "a task with neither marker ignores contacts";
    EXPECT_EQ(TaskTarget("Plate").gameObject().tag(), "Parking");
    levels->getCurrentTask()->GetComponent<PlayerConfig>()->EndTask();
    Seconds(1.1f);
    NextTask();

    hookA->OnTriggerEnter(TaskTarget("Crate"));
    EXPECT_EQ(controller->currentHookCount, 0);
    EXPECT_FALSE(TaskEnded());
    hookA->OnTriggerEnter(TaskTarget("Plate"));  // one hook is enough by default
    EXPECT_TRUE(TaskEnded());
}

TEST_F(MachinesArmTest, TheClawGripsBelowMinusNineAndLetsGoAboveSixteen) {
    struct Case {
        const char* what;
        bool pick;
        float jawAtContact;  // local x, degrees as set
        const char* notification;
        std::vector<float> jawThen;  // one frame each; the last one finishes the task
    };
    const Case cases[] = {
        {"pick, jaw half open: asked to grab, -9 is not yet closed",
         true,
         0,
         "GRAB OBJECT WITH CLAW",
         {-5, -9, -10}},
        {"pick, jaw already closed (350 reads as -10): picked at once", true, 350, "", {}},
        {"drop, jaw at 16: asked to release, 16 is not yet open",
         false,
         16,
         "RELEASE OBJECT FROM CLAW",
         {10, 16, 17}},
        {"drop, jaw already open: released at once", false, 20, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.ClearScene();
        Time::Reset();
        ASSERT_NO_FATAL_FAILURE(Start("ClawArmMachine", 1,
                                      {TaskJson("PickTask frame", "ClawArmMachine", c.pick ? kPick : kDrop,
                                                Target("Frame", "[3, 0, 2]"))}));
        LogCapture log;
        Transform& jaw = world.FindByPath("Machines/ClawArmMachine/Tool/Jaw")->transform();
        jaw.SetLocalEulerAngles(Vec3(c.jawAtContact, 0, 0));
        Touch& frame = TaskTarget("Frame");
        hookA->OnTriggerEnter(frame);
        EXPECT_EQ(Notification(), c.notification);
        EXPECT_TRUE(log.Contains("0000000000000"));
        for (size_t i = 0; i < c.jawThen.size(); ++i) {
            EXPECT_FALSE(TaskEnded()) << "before jaw step " << i;
            EXPECT_TRUE(controller->isWaitingForClaw);
            jaw.SetLocalEulerAngles(Vec3(c.jawThen[i], 0, 0));
            Frames(1);
        }
        EXPECT_TRUE(TaskEnded());
        EXPECT_FALSE(controller->isWaitingForClaw);
        EXPECT_EQ(frame.gameObject().tag(), "Untagged");
        EXPECT_TRUE(log.Contains(c.pick ? "33333333333333" : "222222222222222"));
        if (c.pick) {
            EXPECT_EQ(frame.gameObject().parent()->name(), "Attach");
            const Vec3 e = frame.transform().localEulerAngles();
            EXPECT_NEAR(
                std::abs(glm::dot(frame.transform().localRotation(), math::FromEuler(Vec3(180, 0, 0)))), 1.0f,
                1e-5f)
                << e.x << " " << e.y << " " << e.z;
        } else {
            EXPECT_EQ(frame.gameObject().parent(), nullptr);
        }
        ExpectHandOverAfter(1.0f);
    }
}

TEST_F(MachinesArmTest, LosingTheContactStopsTheClawWaiting) {
    ASSERT_NO_FATAL_FAILURE(
        Start("ClawArmMachine", 1,
              {TaskJson("PickTask frame", "ClawArmMachine", kPick, Target("Frame", "[3, 0, 2]"))}));
    Transform& jaw = world.FindByPath("Machines/ClawArmMachine/Tool/Jaw")->transform();
    Touch& frame = TaskTarget("Frame");
    hookA->OnTriggerEnter(frame);
    Frames(2);
    EXPECT_TRUE(controller->isWaitingForClaw);
    hookA->OnTriggerExit(frame);
    EXPECT_FALSE(controller->isWaitingForClaw);
    EXPECT_EQ(controller->currentHookCount, 0);
    jaw.SetLocalEulerAngles(Vec3(-20, 0, 0));
    Frames(3);
    EXPECT_FALSE(TaskEnded()) << "a claw closed away from the part grabs nothing";
    hookA->OnTriggerEnter(frame);  // back at the part with the jaw closed
    EXPECT_TRUE(TaskEnded());
}

TEST_F(MachinesArmTest, WeldingProgressSurvivesSwitchingOffAndLeavingTheSeam) {
    ASSERT_NO_FATAL_FAILURE(
        Start("WeldingArmMachine", 1,
              {TaskJson("WeldTask seam", "WeldingArmMachine", kWeld, Target("Seam", "[3, 2, 2]"))}));
    LoadReport report;
    SceneLoader::InstantiatePrefab(world, "prefabs/audio/SoundManager.json", nullptr, report);
    ASSERT_TRUE(report.Ok());
    Frames(1);
    AudioSource& sound = *SoundManager::instance->gamePlaySoundManager->WeldingAudioSource;
    Object& sparks = *world.FindByPath("Machines/WeldingArmMachine/Tool/Sparks");
    Touch& seam = TaskTarget("Seam");
    EXPECT_FALSE(Active("UI/HUD/WeldButtons")) << "hidden until the torch is at a seam";

    hookA->OnTriggerEnter(seam);
    EXPECT_TRUE(Active("UI/HUD/WeldButtons"));
    EXPECT_TRUE(controller->isWelding);
    EXPECT_FALSE(controller->shouldWeld);
    Frames(5);
    EXPECT_FALSE(sparks.activeSelf());
    EXPECT_EQ(controller->currentWeldingTime, 0.0f) << "no progress until welding is switched on";

    hud->Welding(true);  // the welding button held
    Seconds(1.0f);
    EXPECT_NEAR(controller->currentWeldingTime, 1.0f, 1.5f * kDt);
    EXPECT_NEAR(WeldBar(), 1.0f / 3.0f, 0.01f);
    EXPECT_TRUE(sparks.activeSelf());
    EXPECT_TRUE(sound.isPlaying());

    hud->Welding(false);
    Frames(2);
    EXPECT_FALSE(sparks.activeSelf());
    EXPECT_FALSE(sound.isPlaying());
    const float progress = controller->currentWeldingTime;
    hookA->OnTriggerExit(seam);
    EXPECT_FALSE(Active("UI/HUD/WeldButtons"));
    EXPECT_FALSE(controller->isWelding);
    Seconds(0.5f);
    hookA->OnTriggerEnter(seam);
    EXPECT_TRUE(Active("UI/HUD/WeldButtons"));
    EXPECT_EQ(controller->currentWeldingTime, progress);

    hud->Welding(true);
    Seconds(2.0f - 2 * kDt);
    EXPECT_FALSE(TaskEnded());
    Frames(4);
    EXPECT_TRUE(TaskEnded());
    EXPECT_EQ(controller->currentWeldingTime, 0.0f);
    EXPECT_EQ(seam.gameObject().tag(), "Untagged");
    EXPECT_FALSE(Active("UI/HUD/WeldButtons"));
    EXPECT_FALSE(controller->shouldWeld);
    Frames(1);
    EXPECT_FALSE(sparks.activeSelf());
    EXPECT_FALSE(sound.isPlaying());
}

TEST_F(MachinesArmTest, AUsedTargetLosesItsGlowAndPointerAndTheLevelHearsOfItASecondLater) {
    if (!ComponentRegistry::Find("ParkingAnim"))
        GTEST_SKIP() << "the targets' glow is not part of this build";
    ASSERT_NO_FATAL_FAILURE(Start("WeldingArmMachine", 1,
                                  {TaskJson("WeldTask seam", "WeldingArmMachine", kWeld, R"({ "name": "Seam",
                                      "tag": "Parking", "components": [ { "type": "ParkingAnim" },
                                      { "type": "OffScreenPointerItem" } ] })")}));
    LogCapture log;
    Touch& seam = TaskTarget("Seam");
    hookA->OnTriggerEnter(seam);
    hud->Welding(true);
    while (!TaskEnded() && Time::time() < 10) Frames(1);
    Frames(1);
    EXPECT_EQ(seam.gameObject().GetComponentByTypeName("ParkingAnim"), nullptr);
    EXPECT_EQ(seam.gameObject().GetComponentByTypeName("OffScreenPointerItem"), nullptr);
    EXPECT_TRUE(log.Contains("parkingAnim:Seam (ParkingAnim)"));
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    ExpectHandOverAfter(1.0f - kDt);
}

}  // namespace
