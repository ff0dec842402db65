// Driving-task start: once the task's machine is set up, a task that holds the vehicle freezes it on
// every axis and shows camera angle 1; a later task that lets it drive frees it again.
#include "DrivingTestSupport.hpp"
#include "engine/physics/Rigidbody.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct DrivingStartTest : DrivingTest {
    static std::string Task(const std::string& name, bool shouldMove) {
        return DrivingTask(name, "RoofCrane",
                           std::string(R"({ "type": "DrivingTask1Controller", "shouldMove": )") +
                               (shouldMove ? "true" : "false") + " }");
    }
    void StartLevel() {
        ASSERT_NO_FATAL_FAILURE(Load(
            DrivingScene({Task("PlayerMoveTask hold still", false), Task("PlayerMoveTask drive away", true),
                          DrivingTask("PickTask afterwards", "RoofCrane")},
                         "", R"({ "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider" })")));
        vehicle = &Find("Machines/Roof");
        body = vehicle->GetComponent<Rigidbody>();
    }
    void RunUntilSetUp(const std::string& task) {
        PlayerConfig* config = Find(TaskPath(task)).GetComponent<PlayerConfig>();
        for (int i = 0; i < 10 && !config->hasPlayerInitialized; ++i) Frames(1);
        ASSERT_TRUE(config->hasPlayerInitialized);
        Frames(1);
    }
    // Pushes and twists the vehicle for half a second; true when it moved or turned.
    bool Budges() {
        const Vec3 position = vehicle->transform().position();
        const Quat rotation = vehicle->transform().rotation();
        for (int i = 0; i < 30; ++i) {
            body->AddForce({40, 10, 40});
            body->AddTorque({0, 20, 5});
            Frames(1);
        }
        const bool moved = glm::length(vehicle->transform().position() - position) > 1e-3f;
        const bool turned = std::abs(glm::dot(vehicle->transform().rotation(), rotation)) < 0.99999f;
        return moved || turned;
    }

    Object* vehicle = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace

TEST_F(DrivingStartTest, AHeldVehicleCannotMoveOrTurnAndALaterDrivingTaskFreesIt) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    ASSERT_NO_FATAL_FAILURE(RunUntilSetUp("PlayerMoveTask hold still"));
    EXPECT_EQ(body->constraints, kFreezeAll);
    EXPECT_EQ(angles->calls, (std::vector<std::string>{"ResetCamera", "ChangeCamera:1"}))
        << "the new machine's first angle, then the task's second one";
    EXPECT_FALSE(Budges());

    levels->ChangeTask();
    ASSERT_NO_FATAL_FAILURE(RunUntilSetUp("PlayerMoveTask drive away"));
    EXPECT_EQ(body->constraints, kFreezeNone);
    EXPECT_EQ(angles->calls.size(), 2u) << "a driving task leaves the camera alone";
    EXPECT_TRUE(Budges());
}

TEST_F(DrivingStartTest, EveryEnablingOfTheTaskAppliesItsSettingAgain) {
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    ASSERT_NO_FATAL_FAILURE(RunUntilSetUp("PlayerMoveTask hold still"));
    body->constraints = kFreezeNone;  // freed by something else meanwhile
    Object& task = Find(TaskPath("PlayerMoveTask hold still"));
    task.SetActive(false);
    task.SetActive(true);
    Frames(2);
    EXPECT_EQ(body->constraints, kFreezeAll);
    EXPECT_EQ(angles->calls.back(), "ChangeCamera:1");
}
