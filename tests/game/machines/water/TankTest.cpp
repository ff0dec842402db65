// The amphibious tank: its floating (the lift factor, the rocking of the lift point, a body settling at
// the depth its weight asks for), its track clips chosen and timed from the driving input, and its
// tracked drive on the ground, in the air and afloat, on the real tank prefab.
#include <cmath>

#include "MachinesTestSupport.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicles/TrackedVehicleController.hpp"
#include "game/machines/water/TankFloater.hpp"
#include "game/machines/water/TankMovement.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct TankTest : MachineFixture {
    // Runs `seconds` of game time.
    void Run(float seconds) { Seconds(seconds); }
    Object& Tank() { return *world.FindByPath("AmphibiousTank"); }
    static float Yaw(const Object& o) {
        const Vec3 f = o.transform().forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
};

// A body of `mass` kg with a floater on a calm surface at height 0, dropped from 1.5 m at `x`.
std::string FloatingBox(const std::string& name, float x, float mass) {
    return R"({ "name": ")" + name + R"(", "position": [)" + std::to_string(x) + R"(, 1.5, 0], "components": [
        { "type": "Rigidbody", "mass": )" +
           std::to_string(mass) + R"(, "angularDrag": 1 },
        { "type": "BoxCollider", "size": [2, 1, 3] },
        { "type": "TankFloater", "waterLevel": 0, "floatHeight": 1, "bounceDamp": 0.3,
          "buoyancyCentreOffset": [0, 0.75, 0.05], "minBuoyancyCentreOffset": -0.05,
          "maxBuoyancyCentreOffset": 0.05, "floatingSpeed": 0 } ] })";
}

}  // namespace

TEST_F(TankTest, TheLiftGrowsWithDepthVanishesAtTheFloatHeightAndIsDampedByTheVerticalSpeed) {
    TankFloater floater;
    floater.waterLevel = 0.0f;
    floater.floatHeight = 2.0f;
    struct Case {
        float height, verticalSpeed, bounceDamp, factor;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 0.5f},  {-1.0f, 0.0f, 0.0f, 1.5f}, {2.0f, 0.0f, 0.0f, 0.0f},
        {3.0f, 0.0f, 0.0f, 0.0f},  {0.0f, -1.0f, 0.5f, 1.5f}, {0.0f, 1.0f, 0.5f, 0.5f},
        {2.5f, -4.0f, 0.5f, 0.0f},  // above the float height: no lift, however fast it falls
    };
    for (const Case& c : cases) {
        floater.bounceDamp = c.bounceDamp;
        EXPECT_FLOAT_EQ(floater.LiftFactor(c.height, c.verticalSpeed), c.factor)
            << "height " << c.height << ", vertical speed " << c.verticalSpeed;
    }
}

TEST_F(TankTest, TheLiftPointRocksDownFirstAndTurnsAtEachLimit) {
    TankFloater floater;  // defaults: 0 … -0.25, starting at the upper limit
    std::vector<float> turns;
    float previousDirection = floater.direction;
    for (int frame = 0; frame < 1000; ++frame) {
        floater.Rock();
        if (frame == 0) {
            EXPECT_EQ(floater.direction, -1.0f);
            EXPECT_FLOAT_EQ(floater.buoyancyCentreOffset.z, -0.001f);
        }
        if (floater.direction != previousDirection && frame > 0)
            turns.push_back(floater.buoyancyCentreOffset.z);
        previousDirection = floater.direction;
        EXPECT_GE(floater.buoyancyCentreOffset.z, -0.25f - 0.0011f);
        EXPECT_LE(floater.buoyancyCentreOffset.z, 0.0011f);
    }
    // 250 frames each way: it turns near -0.25, then near 0, then near -0.25 again.
    ASSERT_GE(turns.size(), 3u);
    EXPECT_NEAR(turns[0], -0.25f + 0.001f, 0.002f);
    EXPECT_NEAR(turns[1], 0.0f - 0.001f, 0.002f);
    EXPECT_NEAR(turns[2], -0.25f + 0.001f, 0.002f);
}

TEST_F(TankTest, AFloatingBodySettlesWhereTheLiftCarriesItsWeightAndRocksWithinItsLimits) {
    // The lift is not scaled by mass: 1 kg settles with its lift point at the surface (factor 1), 2 kg a
    // whole float height lower (factor 2).
    struct Case {
        const char* name;
        float mass, liftPointHeight;
    };
    const Case cases[] = {{"Light", 1.0f, 0.0f}, {"Heavy", 2.0f, -1.0f}};
    Load(R"({ "objects": [ )" + FloatingBox("Light", 0.0f, 1.0f) + ", " + FloatingBox("Heavy", 10.0f, 2.0f) +
         " ] }");
    Run(12.0f);
    float lowest[2] = {1e9f, 1e9f}, highest[2] = {-1e9f, -1e9f}, steepest[2] = {0.0f, 0.0f};
    for (int frame = 0; frame < 360; ++frame) {
        Frames(1);
        for (int i = 0; i < 2; ++i) {
            const Object& box = *world.FindByPath(cases[i].name);
            const auto* floater = box.GetComponent<TankFloater>();
            const Vec3 point =
                box.transform().position() + box.transform().rotation() * floater->buoyancyCentreOffset;
            lowest[i] = std::min(lowest[i], point.y);
            highest[i] = std::max(highest[i], point.y);
            steepest[i] = std::max(steepest[i], std::abs(math::Fold180(box.transform().eulerAngles().x)));
        }
    }
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        EXPECT_NEAR(lowest[i], c.liftPointHeight, 0.08f) << c.mass << " kg";
        EXPECT_NEAR(highest[i], c.liftPointHeight, 0.08f) << c.mass << " kg";
        // The lift point swings 0.05 either way, 0.75 above the centre: a few degrees of pitch.
        EXPECT_GT(steepest[i], 0.5f) << c.mass << " kg: the rocking should pitch the body";
        EXPECT_LT(steepest[i], 8.0f) << c.mass << " kg";
    }
}

TEST_F(TankTest, AFloaterWithoutAFloatHeightLiftsNothingAndSaysSo) {
    LogCapture log;
    Load(R"({ "objects": [ { "name": "Box", "position": [0, 0, 0], "components": [
        { "type": "Rigidbody" }, { "type": "BoxCollider" },
        { "type": "TankFloater", "floatingSpeed": 0 } ] } ] })");
    Run(1.0f);
    EXPECT_LT(world.FindByPath("Box")->transform().position().y, -3.0f) << "it should fall like a stone";
    EXPECT_TRUE(log.Contains("floatHeight is 0 but must be above 0"));
}

TEST_F(TankTest, TheTrackClipFollowsTheSteeringOrTheThrottle) {
    Load(R"({ "objects": [ { "prefab": "prefabs/machines/AmphibiousTank.json", "name": "AmphibiousTank",
        "overrides": { "": { "components": { "Rigidbody": { "isKinematic": true } } } } } ] })");
    Frames(2);
    auto* anim = Tank().GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    for (const char* clip : {TankMovement::kLeftRails, TankMovement::kRightRails, TankMovement::kBothRails})
        EXPECT_EQ(anim->GetSpeed(clip), 0.0f) << clip << " should start at rest";
    struct Case {
        float horizontal, vertical;
        const char* clip;
        float speed;
    };
    const Case cases[] = {
        {-0.5f, 0.0f, TankMovement::kLeftRails, -0.5f}, {0.5f, 0.0f, TankMovement::kRightRails, -0.5f},
        {0.0f, 1.0f, TankMovement::kBothRails, 1.0f},   {0.0f, -1.0f, TankMovement::kBothRails, -1.0f},
        {-1.0f, 1.0f, TankMovement::kLeftRails, -1.0f},  // steering wins over throttle
        {0.0f, 0.0f, TankMovement::kBothRails, 0.0f},
    };
    for (const Case& c : cases) {
        Input::SetVirtualAxis("Horizontal", c.horizontal);
        Input::SetVirtualAxis("Vertical", c.vertical);
        Frames(1);
        EXPECT_TRUE(anim->IsPlaying(c.clip)) << c.horizontal << "/" << c.vertical;
        EXPECT_FLOAT_EQ(anim->GetSpeed(c.clip), c.speed) << c.horizontal << "/" << c.vertical;
        for (const char* other :
             {TankMovement::kLeftRails, TankMovement::kRightRails, TankMovement::kBothRails})
            if (std::string(other) != c.clip) {
                EXPECT_FALSE(anim->IsPlaying(other)) << other;
            }
    }
    // The cleats really run: both tracks' cleats move while driving straight.
    Input::SetVirtualAxis("Horizontal", 0.0f);
    Input::SetVirtualAxis("Vertical", 1.0f);
    Object& cleats = *world.FindByPath("AmphibiousTank/Tracks/Left/Cleats");
    const float before = cleats.transform().localPosition().z;
    Frames(10);
    EXPECT_NE(cleats.transform().localPosition().z, before);
}

TEST_F(TankTest, ATrackedVehicleWithoutAnAnimationReadsTheInputAndAnimatesNothing) {
    LogCapture log;
    Load(R"({ "objects": [ { "name": "Bare", "components": [ { "type": "TankMovement" } ] } ] })");
    Input::SetVirtualAxis("Horizontal", 0.25f);
    Frames(2);
    auto* movement = world.FindByPath("Bare")->GetComponent<TankMovement>();
    EXPECT_FALSE(movement->m_animation);
    EXPECT_FLOAT_EQ(movement->horizontal, 0.25f);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(TankTest, TheTracksDriveAndTurnOnTheGroundAndNotInTheAir) {
    Load(R"({ "objects": [
        { "name": "Ground", "scale": [200, 1, 200], "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider" } ] },
        { "prefab": "prefabs/machines/AmphibiousTank.json", "name": "AmphibiousTank",
          "position": [0, 0.05, 0] } ] })");
    Object& tank = Tank();
    auto* drive = tank.GetComponent<TrackedVehicleController>();
    auto* body = tank.GetComponent<Rigidbody>();
    Run(1.0f);
    EXPECT_EQ(drive->groundContacts(), 4);
    EXPECT_NEAR(tank.transform().position().z, 0.0f, 0.05f) << "at rest it should stay put";

    // Full throttle: it reaches its top speed straight ahead.
    Input::SetVirtualAxis("Vertical", 1.0f);
    Run(3.0f);
    EXPECT_NEAR(glm::dot(body->velocity(), tank.transform().forward()), drive->maxSpeed, 0.2f);
    EXPECT_GT(tank.transform().position().z, 6.0f);
    EXPECT_NEAR(tank.transform().position().x, 0.0f, 0.1f);

    // Steering right on the spot turns it clockwise seen from above, at about its turn rate.
    Input::SetVirtualAxis("Vertical", 0.0f);
    Input::SetVirtualAxis("Horizontal", 1.0f);
    Run(1.0f);
    const float yaw = Yaw(tank);
    Run(1.0f);
    EXPECT_NEAR(std::remainder(Yaw(tank) - yaw, 360.0f), drive->maxTurnRate, 4.0f);

    // Lifted clear of the ground, the tracks have nothing to push on.
    Input::SetVirtualAxis("Horizontal", 0.0f);
    body->SetVelocity(Vec3(0.0f, 12.0f, 0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
    Frames(6);
    Input::SetVirtualAxis("Vertical", 1.0f);
    const Vec3 flat = body->velocity() * Vec3(1, 0, 1);
    Frames(30);
    EXPECT_EQ(drive->groundContacts(), 0);
    EXPECT_FALSE(drive->isAfloat());
    EXPECT_NEAR(glm::length(body->velocity() * Vec3(1, 0, 1) - flat), 0.0f, 0.05f);
}

TEST_F(TankTest, AfloatTheTankSwimsSlowerThanItDrives) {
    // Deep water at the tank's own water level (-2), no ground anywhere near.
    Load(R"({ "objects": [
        { "name": "Water", "position": [0, -2, 0] },
        { "prefab": "prefabs/machines/AmphibiousTank.json", "name": "AmphibiousTank",
          "position": [0, -2.4, 0],
          "overrides": { "": { "components": { "TankFloater": { "Water": { "path": "/Water" } } } } } }
    ] })");
    Object& tank = Tank();
    auto* drive = tank.GetComponent<TrackedVehicleController>();
    auto* body = tank.GetComponent<Rigidbody>();
    Run(4.0f);
    EXPECT_TRUE(drive->isAfloat());
    EXPECT_NEAR(tank.transform().position().y, -2.5f, 0.15f) << "it should float about half a metre deep";
    Input::SetVirtualAxis("Vertical", 1.0f);
    Run(8.0f);
    const float speed = glm::dot(body->velocity(), tank.transform().forward());
    EXPECT_GT(speed, 0.5f);
    EXPECT_LT(speed, drive->waterPropulsion * drive->maxSpeed + 0.05f);
    EXPECT_TRUE(drive->isAfloat());
}
