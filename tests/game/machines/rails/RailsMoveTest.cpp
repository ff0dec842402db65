// The rail movement task: the machine (with the ship) travels in a straight line at its speed to the
// destination while the camera's orbit distance shortens by the distance travelled; the door comes
// first; a machine already there ends at once; without a full rail move the first child stays behind.
#include <cmath>

#include "DrivingTestSupport.hpp"
#include "engine/anim/Animator.hpp"
#include "game/machines/rails/PlayerMoveTask1.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

constexpr const char* kTask = "PlayerMoveTask rail mover";

struct RailsTest : DrivingTest {
    // A rail task starting at the origin with its destination at `destination`, then a second task.
    void StartLevel(const std::string& destination, float speed, bool isRailMove, bool door) {
        const std::string mover = R"({ "type": "PlayerMoveTask1", "Ship": { "path": "/Ship" },
            "railsDestination": { "path": "/Destination" }, "moveSpeed": )" +
                                  std::to_string(speed) + R"(, "isRailMove": )" +
                                  (isRailMove ? "true" : "false") +
                                  (door ? R"(, "doorOpenAnimator": { "path": "/Hall" })" : "") + " }";
        const std::string roots = R"(, { "name": "Ship", "position": [0, 3, 2] },
            { "name": "Destination", "position": )" +
                                  destination + R"( },
            { "name": "Hall", "components": [ { "type": "Animator", "enabled": false, "clip": "anim/rail_door_open.json" } ],
              "children": [ { "name": "Door" } ] })";
        ASSERT_NO_FATAL_FAILURE(Load(DrivingScene(
            {DrivingTask(kTask, "RailsMove", mover), DrivingTask("PickTask after the rails", "RoofCrane")},
            roots)));
        rail = &Find("Machines/Rail");
        ship = &Find("Ship");
        config = Find(TaskPath(kTask)).GetComponent<PlayerConfig>();
    }
    // The mover has taken the machine and the ship: its set-up is over.
    bool Initialised() const { return ship->parent() == rail; }
    bool Ended() { return Find(TaskPath(kTask) + "/AtEnd").activeSelf(); }
    // Steps until the set-up is over and returns the time then.
    float RunUntilInitialised() {
        for (int i = 0; i < 30 && !Initialised(); ++i) Frames(1);
        EXPECT_TRUE(Initialised());
        return Time::time();
    }

    Object* rail = nullptr;
    Object* ship = nullptr;
    PlayerConfig* config = nullptr;
};

}  // namespace

TEST_F(RailsTest, TenUnitsAtTwoTakeFiveSecondsAndShortenTheOrbitDistanceByTen) {
    ASSERT_NO_FATAL_FAILURE(StartLevel("[10, 0, 0]", 2, true, false));
    const float start = RunUntilInitialised();
    EXPECT_FLOAT_EQ(ship->transform().position().z, 2.0f)
        << "the ship keeps its place when it is taken along";
    EXPECT_FALSE(Ended());

    float previousX = rail->transform().position().x;
    while (!Ended() && Time::time() < start + 10) {
        Frames(1);
        const float x = rail->transform().position().x;
        EXPECT_LE(x - previousX, 2.0f * kDt + 1e-4f) << "never faster than its speed";
        previousX = x;
    }
    ASSERT_TRUE(Ended());
    EXPECT_NEAR(Time::time() - start, 5.0f, 2 * kDt);
    EXPECT_EQ(rail->transform().position(), Vec3(10, 0, 0)) << "the last step lands on the destination";
    EXPECT_NEAR(ship->transform().position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(ship->transform().position().z, 2.0f, 1e-4f);
    EXPECT_NEAR(camera->orbit.distance, 10.0f, 2.0f * kDt + 1e-3f);

    // The task ends through the task's PlayerConfig: the level hands over a second later.
    Seconds(0.98f);
    EXPECT_FALSE(HandedOver());
    Seconds(0.04f);
    EXPECT_TRUE(HandedOver());
}

TEST_F(RailsTest, WithoutADoorTheJourneyBeginsOnTheFrameTheSetUpEnds) {
    ASSERT_NO_FATAL_FAILURE(StartLevel("[0, 0, 10]", 3, true, false));
    RunUntilInitialised();
    EXPECT_NEAR(rail->transform().position().z, 3.0f * kDt, 1e-5f);
    EXPECT_FALSE(Find("Hall").GetComponent<Animator>()->Enabled());
}

TEST_F(RailsTest, AMachineAlreadyOnTheDestinationEndsOnTheFirstStepAfterTheDoor) {
    struct Case {
        bool door;
        float endsAfter;  // seconds after the set-up
    };
    for (const Case c : {Case{false, 0.0f}, Case{true, 3.0f}}) {
        SCOPED_TRACE(c.door ? "with a door" : "without a door");
        world.ClearScene();
        Time::Reset();
        ASSERT_NO_FATAL_FAILURE(StartLevel("[0, 0, 0]", 2, true, c.door));
        const float start = RunUntilInitialised();
        EXPECT_EQ(Find("Hall").GetComponent<Animator>()->Enabled(), c.door);
        while (!Ended() && Time::time() < start + 5) Frames(1);
        EXPECT_NEAR(Time::time() - start, c.endsAfter, kDt + 1e-4f);
        EXPECT_EQ(rail->transform().position(), Vec3(0, 0, 0));
    }
}

TEST_F(RailsTest, TheDoorOpensBeforeTheMachineMoves) {
    ASSERT_NO_FATAL_FAILURE(StartLevel("[0, 0, 4]", 2, true, true));
    const float start = RunUntilInitialised();
    EXPECT_TRUE(Find("Hall").GetComponent<Animator>()->Enabled());
    while (Time::time() < start + 2.95f) {
        Frames(1);
        ASSERT_EQ(rail->transform().position(), Vec3(0, 0, 0));
    }
    Seconds(0.1f);
    EXPECT_GT(rail->transform().position().z, 0.0f);
    EXPECT_GT(Find("Hall/Door").transform().localEulerAngles().y, 80.0f) << "the door swung open meanwhile";
}

TEST_F(RailsTest, WithoutAFullRailMoveTheFirstChildStaysBehind) {
    ASSERT_NO_FATAL_FAILURE(StartLevel("[-6, 0, 0]", 6, false, false));
    Object& bogie = Find("Machines/Rail/Bogie");
    const Vec3 bogieStart = bogie.transform().position();
    RunUntilInitialised();
    EXPECT_FALSE(bogie.IsChildOf(*rail));
    while (!Ended() && Time::time() < 5) Frames(1);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(bogie.transform().position(), bogieStart);
    EXPECT_EQ(rail->transform().position(), Vec3(-6, 0, 0));
    EXPECT_NEAR(ship->transform().position().x, -6.0f, 1e-4f) << "the ship still travels";
}
