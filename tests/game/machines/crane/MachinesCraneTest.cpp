// Crane operation: the per-frame control law of CraneOperator (rotation with the 180-degree fold and
// whole-step refusal at the limits, telescopic rods handing over, scaling with the hanging hook), the
// contact gate kept by CraneArmCollision, and the crane motor sound.
#include "MachinesTestSupport.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/machines/crane/CraneArmCollision.hpp"
#include "game/machines/crane/CraneOperator.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct MachinesCraneTest : MachineFixture {
    Object& machine = world.CreateObject("Machine");
    CraneOperator* op = machine.AddComponent<CraneOperator>();

    Crane& Control(MovementType type, std::vector<Object*> arms, const std::string& axis, float speed,
                   std::vector<float> lo, std::vector<float> hi, CoordinateAxis direction) {
        Crane c;
        c.m_MovementType = type;
        for (Object* a : arms) c.armObjects.emplace_back(a);
        c.virtualInputName = axis;
        c.movementSpeed = speed;
        c.minValue = std::move(lo);
        c.maxValue = std::move(hi);
        c.directionAxis = direction;
        op->craneParts.push_back(std::move(c));
        return op->craneParts.back();
    }
    float EulerY(Object& o) { return o.transform().localEulerAngles().y; }
};

TEST_F(MachinesCraneTest, RotationFoldsAboveHalfATurnAndRefusesAWholeStepPastALimit) {
    struct Case {
        const char* what;
        float start, input, lo, hi;
        float expected;  // read back in 0 … 360
    };
    const Case cases[] = {
        {"350 turns on to -8, read back as 352", 350, 1, -30, 30, 352},
        {"29 + 2 = 31 passes 30: refused, not clamped", 29, 1, -30, 30, 29},
        {"-29 - 2 = -31 passes -30: refused", 331, -1, -30, 30, 331},
        {"exactly 180 is compared as 180", 178, 1, 0, 180, 180},
        {"180.5 is compared as -179.5, below 0", 178.5f, 1, 0, 180, 178.5f},
        {"180.5 is compared as -179.5, inside", 178.5f, 1, -180, -179, 180.5f},
        {"no input, no step", 10, 0, -30, 30, 10},
    };
    Object& arm = Child(machine, "Boom");
    Control(MovementType::Rotate, {&arm}, "CraneRotate", 2, {0}, {0}, CoordinateAxis::y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arm.transform().SetLocalEulerAngles(Vec3(0, c.start, 0));
        op->craneParts[0].minValue = {c.lo};
        op->craneParts[0].maxValue = {c.hi};
        Input::SetVirtualAxis("CraneRotate", c.input);
        Frames(1);
        EXPECT_NEAR(EulerY(arm), c.expected, 1e-3f);
        EXPECT_NEAR(arm.transform().localEulerAngles().x, 0, 1e-3f) << "only the control's axis turns";
    }
}

TEST_F(MachinesCraneTest, TelescopicArmExtendsRodAfterRodAndRetractsInReverse) {
    // Steps of a quarter keep the sums exact: each rod reaches its limit 1 in four steps.
    Object& base = Child(machine, "Base");
    Object* rods[3];
    Object* parent = &base;
    for (int i = 0; i < 3; ++i) parent = rods[i] = &Child(*parent, "Rod" + std::to_string(i));
    Crane& arm = Control(MovementType::Translate, {rods[0], rods[1], rods[2]}, "CraneExtend", 0.25f,
                         {0, 0, 0}, {1, 1, 1}, CoordinateAxis::z);
    auto z = [&](int i) { return rods[i]->transform().localPosition().z; };

    Input::SetVirtualAxis("CraneExtend", 1);
    Frames(4);
    EXPECT_EQ(z(0), 1.0f) << "the limit itself is allowed";
    EXPECT_EQ(arm.currentArmIndex, 0);
    EXPECT_EQ(arm.totalArms, 3);
    Frames(1);  // 1.25 would pass the maximum: rod 0 stays, rod 1 takes over
    EXPECT_EQ(z(0), 1.0f);
    EXPECT_EQ(z(1), 0.0f) << "the next rod moves from the following frame on";
    EXPECT_EQ(arm.currentArmIndex, 1);
    Frames(5);
    EXPECT_EQ(z(1), 1.0f);
    EXPECT_EQ(arm.currentArmIndex, 2);
    Frames(10);
    EXPECT_EQ(z(2), 1.0f);
    EXPECT_EQ(arm.currentArmIndex, 2) << "the last rod keeps the index";

    Input::SetVirtualAxis("CraneExtend", -1);
    Frames(4);
    EXPECT_EQ(z(2), 0.0f);
    EXPECT_EQ(arm.currentArmIndex, 2);
    Frames(1);
    EXPECT_EQ(arm.currentArmIndex, 1);
    Frames(5);
    EXPECT_EQ(z(1), 0.0f);
    EXPECT_EQ(arm.currentArmIndex, 0);
    Frames(10);
    EXPECT_EQ(z(0), 0.0f);
    EXPECT_EQ(arm.currentArmIndex, 0) << "the first rod never hands control below index 0";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rods[i]->transform().localPosition().x, 0.0f);
}

TEST_F(MachinesCraneTest, TranslationMovesAlongTheObjectsOwnAxisByAWorldDistance) {
    // The rod is turned a quarter turn and hangs under a parent stretched 2x: one step of 0.5 along its
    // own z is 0.5 world units along the parent's x, a quarter of a local unit.
    Object& parent = Child(machine, "Carriage");
    parent.transform().SetLocalScale(Vec3(2.0f));
    Object& rod = Child(parent, "Rod");
    rod.transform().SetLocalEulerAngles(Vec3(0, 90, 0));
    Control(MovementType::Translate, {&rod}, "CraneTrolley", 0.5f, {-10}, {10}, CoordinateAxis::z);
    const Vec3 before = rod.transform().position();
    Input::SetVirtualAxis("CraneTrolley", 1);
    Frames(1);
    const Vec3 moved = rod.transform().position() - before;
    EXPECT_NEAR(glm::length(moved), 0.5f, 1e-4f);
    EXPECT_NEAR(std::abs(moved.x), 0.5f, 1e-4f);
    EXPECT_NEAR(rod.transform().localPosition().z, 0.0f, 1e-4f) << "the limit's component is not what moved";
}

TEST_F(MachinesCraneTest, WhileTheArmTouchesTheWorldAPartOnlyMovesAfterItsInputWasReversed) {
    Object& arm = Child(machine, "Boom");
    Crane& c = Control(MovementType::Rotate, {&arm}, "CraneRotate", 1, {-90}, {90}, CoordinateAxis::y);
    // Each step: contacts counted, input, expected angle after the frame (folded), flag after the frame.
    struct Step {
        const char* what;
        int contacts;
        float input;
        float angle;
        bool changed;
    };
    const Step steps[] = {
        {"free: moves (the sign differs from the default, which marks it)", 0, 1, 1, true},
        {"free: moves on", 0, 1, 2, false},
        {"touching: the same direction is frozen", 1, 1, 2, false},
        {"touching: no input, nothing", 1, 0, 2, false},
        {"touching: reversed moves", 1, -1, 1, true},
        {"touching: forward again moves too", 1, 1, 2, true},
        {"contact over: the flag clears at the next step", 0, 1, 3, false},
        {"touching again: frozen in the last direction", 1, 1, 3, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        op->noOfCollidingObjects = s.contacts;
        Input::SetVirtualAxis("CraneRotate", s.input);
        Frames(1);
        EXPECT_NEAR(math::Fold180(EulerY(arm)), s.angle, 1e-3f);
        EXPECT_EQ(c.hasDirectionChanged, s.changed);
    }
    EXPECT_EQ(c.previousDirection, 2);
}

TEST_F(MachinesCraneTest, ArmContactsCountOnlyObjectsOnTheWorldLayers) {
    Object& boom = Child(machine, "Boom");
    Object& volume = Child(boom, "Volume");
    auto* collision = volume.AddComponent<CraneArmCollision>();
    EXPECT_EQ(collision->craneOperator.Get(), op) << "found on the nearest ancestor";

    for (const char* layer : {"WorldCollision", "Ground", "Trees"})
        collision->OnTriggerEnter(Toucher(layer, layer));
    EXPECT_EQ(op->noOfCollidingObjects, 3);
    collision->OnTriggerEnter(Toucher("crate", "Default"));
    collision->OnTriggerEnter(Toucher("water", "Water"));
    EXPECT_EQ(op->noOfCollidingObjects, 3);
    for (int i = 0; i < 4; ++i) collision->OnTriggerExit(Toucher("ground", "Ground"));
    EXPECT_EQ(op->noOfCollidingObjects, -1) << "not bounded below";

    // Any count at or below 0 is no contact: the part moves freely.
    Crane& c = Control(MovementType::Rotate, {&boom}, "CraneRotate", 1, {-90}, {90}, CoordinateAxis::y);
    c.previousDirection = 2;
    Input::SetVirtualAxis("CraneRotate", 1);
    Frames(1);
    EXPECT_NEAR(EulerY(boom), 1.0f, 1e-3f);
}

TEST_F(MachinesCraneTest, AHookLoweredOntoTheGroundStopsThereAndCanBeRaisedAgain) {
    // Real colliders: the hook's trigger volume meets a static ground box on the "Ground" layer.
    Object& ground = world.CreateObject("Yard");
    ground.SetLayer(Layers::NameToLayer("Ground"));
    ground.transform().SetPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>()->size = Vec3(20, 1, 20);
    Object& hook = Child(machine, "Hook", Vec3(0, 2, 0));
    auto* volume = hook.AddComponent<BoxCollider>();
    volume->size = Vec3(1, 0.4f, 1);
    volume->isTrigger = true;
    hook.AddComponent<CraneArmCollision>();
    Control(MovementType::Translate, {&hook}, "CraneHoist", 0.05f, {-5}, {5}, CoordinateAxis::y);
    auto y = [&] { return hook.transform().localPosition().y; };

    Input::SetVirtualAxis("CraneHoist", -1);
    for (int i = 0; i < 120 && op->noOfCollidingObjects == 0; ++i) Frames(1);
    ASSERT_EQ(op->noOfCollidingObjects, 1) << "the hook never reached the ground";
    EXPECT_LT(y(), 0.2f + 0.1f);
    const float touched = y();
    Frames(30);
    EXPECT_NEAR(y(), touched, 1e-5f) << "pushed further into the ground";

    Input::SetVirtualAxis("CraneHoist", 1);
    Frames(40);
    EXPECT_GT(y(), 1.0f) << "backed out of the contact";
    EXPECT_EQ(op->noOfCollidingObjects, 0);
    Input::SetVirtualAxis("CraneHoist", -1);
    Frames(5);
    EXPECT_LT(y(), 1.0f + 0.05f * 40) << "free again in both directions";
}

TEST_F(MachinesCraneTest, ALengtheningCableKeepsItsHookAtWorldHeightOneAndHangsAgainstTheBoom) {
    Object& boom = Child(machine, "Boom");
    boom.transform().SetLocalEulerAngles(Vec3(20, 0, 0));
    op->RotatingElevateObject = &boom;
    Object& cable = Child(boom, "Cable");
    Object& hook = Child(cable, "Hook", Vec3(0, -1, 0));
    Crane& c = Control(MovementType::Scale, {&cable}, "CraneHoist", 0.5f, {1}, {3}, CoordinateAxis::y);
    c.shouldMaintainHookScale = true;
    c.HookObject = &hook;

    Frames(1);  // no input: the cable still turns against the boom's pitch
    EXPECT_NEAR(math::Fold180(cable.transform().localEulerAngles().x), -25.246f, 1e-3f);
    EXPECT_NEAR(cable.transform().localScale().y, 1.0f, 1e-6f);

    Input::SetVirtualAxis("CraneHoist", 1);
    Frames(4);  // 1.5, 2, 2.5, 3; the next 3.5 is refused
    Frames(1);
    EXPECT_NEAR(cable.transform().localScale().y, 3.0f, 1e-5f);
    EXPECT_NEAR(hook.transform().localScale().y, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(hook.transform().localScale().y * cable.transform().localScale().y, 1.0f, 1e-5f);
    EXPECT_NEAR(hook.transform().localScale().x, 1.0f, 1e-6f) << "only the height is made up for";
    EXPECT_NEAR(math::Fold180(cable.transform().localEulerAngles().x), -25.246f, 1e-3f);

    // Frozen by a contact, the cable does not stretch but still follows the boom.
    op->noOfCollidingObjects = 1;
    c.previousDirection = 1;
    boom.transform().SetLocalEulerAngles(Vec3(10, 0, 0));
    Input::SetVirtualAxis("CraneHoist", -1);
    Frames(1);
    EXPECT_NEAR(cable.transform().localScale().y, 3.0f, 1e-5f);
    EXPECT_NEAR(math::Fold180(cable.transform().localEulerAngles().x), -15.246f, 1e-3f);
}

TEST_F(MachinesCraneTest, AHookUnderAParentThreeTimesTallGetsAThirdOfItsHeight) {
    Object& top = Child(machine, "Top");
    top.transform().SetLocalScale(Vec3(1, 1.5f, 1));
    Object& cable = Child(top, "Cable");
    cable.transform().SetLocalScale(Vec3(2, 2, 2));
    Object& hook = Child(cable, "Hook");
    op->MaintainHookScale(&hook);
    EXPECT_NEAR(hook.transform().localScale().y, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(hook.transform().lossyScale().y, 1.0f, 1e-5f);
    EXPECT_NEAR(hook.transform().localScale().z, 1.0f, 1e-6f);
    op->MaintainHookScale(&hook);
    EXPECT_NEAR(hook.transform().localScale().y, 1.0f / 3.0f, 1e-6f) << "a second call changes nothing";
    op->MaintainHookScale(nullptr);
}

TEST_F(MachinesCraneTest, ControlsReadFromContentAndBadEntriesAreReportedAndLeftStill) {
    World& w = world;
    LogCapture log;
    Load(R"({ "objects": [ { "name": "Fixed", "components": [ { "type": "CraneOperator", "craneParts": [
        { "m_MovementType": "Translate", "armObjects": [ { "path": "Rod" } ], "virtualInputName": "CraneExtend",
          "movementSpeed": 0.25, "minValue": [0], "maxValue": [2], "directionAxis": "z" },
        { "m_MovementType": "Rotate", "armObjects": [ { "path": "Jib" } ], "virtualInputName": "CraneRotate",
          "minValue": [], "maxValue": [], "directionAxis": "y" },
        { "virtualInputName": "CraneBoom" } ] } ],
      "children": [ { "name": "Rod" }, { "name": "Jib" } ] } ] })");
    EXPECT_TRUE(log.Contains("craneParts[1] ('CraneRotate') has 1 armObjects but 0 minValue and 0 maxValue"));
    EXPECT_TRUE(log.Contains("craneParts[2] ('CraneBoom') has no armObjects"));
    Input::SetVirtualAxis("CraneExtend", 1);
    Input::SetVirtualAxis("CraneRotate", 1);
    Input::SetVirtualAxis("CraneBoom", 1);
    for (int i = 0; i < 3; ++i) w.RunFrame(kDt);
    EXPECT_EQ(w.FindByPath("Fixed/Rod")->transform().localPosition().z, 0.75f);
    EXPECT_NEAR(w.FindByPath("Fixed/Jib")->transform().localEulerAngles().y, 0.0f, 1e-5f);
}

TEST_F(MachinesCraneTest, TheMotorRunsWhileAnyControlIsDeflectedEvenWhenItsStepIsRefused) {
    LoadReport report;
    SceneLoader::InstantiatePrefab(world, "prefabs/audio/SoundManager.json", nullptr, report);
    ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
    Frames(1);
    ASSERT_TRUE(SoundManager::instance && SoundManager::instance->gamePlaySoundManager);
    AudioSource& motor = *SoundManager::instance->gamePlaySoundManager->CraneOperatingAudioSource;

    Object& arm = Child(machine, "Boom");
    arm.transform().SetLocalEulerAngles(Vec3(0, 30, 0));
    Control(MovementType::Rotate, {&arm}, "CraneRotate", 2, {-30}, {30}, CoordinateAxis::y);
    Control(MovementType::Rotate, {&arm}, "CraneBoom", 2, {-30}, {30}, CoordinateAxis::x);
    Frames(1);
    EXPECT_FALSE(motor.isPlaying());
    Input::SetVirtualAxis("CraneRotate", 1);  // at its maximum: refused
    Frames(3);
    EXPECT_NEAR(EulerY(arm), 30.0f, 1e-3f);
    EXPECT_TRUE(motor.isPlaying());
    Input::SetVirtualAxis("CraneRotate", 0);
    Input::SetVirtualAxis("CraneBoom", -0.5f);
    Frames(1);
    EXPECT_TRUE(motor.isPlaying());
    Input::SetVirtualAxis("CraneBoom", 0);
    Frames(1);
    EXPECT_FALSE(motor.isPlaying()) << "the first frame with every control at rest stops it";
}

}  // namespace
