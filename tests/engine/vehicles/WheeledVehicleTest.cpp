// The wheeled vehicle on flat ground: it rests on its springs, drives forward and backwards with the
// throttle, stops on the handbrake, turns with the steering, and shows it on its wheels; and the
// standard input component drives it from the named axes without fighting other writers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/app/InputSystem.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsRegistration.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicles/VehicleComponents.hpp"
#include "engine/vehicles/VehicleStandardInput.hpp"
#include "engine/vehicles/WheeledVehicleController.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;

namespace {

// Each test steps a whole World at 50 frames per second and reads the truck back through its
// transform, its Rigidbody and the controller. The fixture links four wheel objects to the
// controller and runs one second, so tests start from a settled truck. Tests write the
// controller's input fields directly, or add a VehicleStandardInput that fills them from the axes,
// and run frames before they check anything. Tests with several cases call Build for each, so no
// speed or heading carries over.
constexpr float kDt = 1.0f / 50.0f;

// A 1.5 t truck: a box body on four wheels, the front pair steered, the rear pair driven.
struct WheeledVehicleTest : ::testing::Test {
    void SetUp() override {
        RegisterPhysicsComponents();
        RegisterVehicleComponents();
        Build();
    }
    // A fresh world in a fresh engine context, with the truck settled on its springs.
    void Build() {
        world.reset();
        context.reset();
        context = std::make_unique<slipway::test::ScopedEngineContext>();
        world = std::make_unique<World>();
        world->AddSystem<InputSystem>();
        Object& ground = world->CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>()->size = {400, 1, 400};

        truck = &world->CreateObject("Truck");
        truck->transform().SetPosition({0, 0.05f, 0});
        body = truck->AddComponent<Rigidbody>();
        body->mass = 1500;
        auto* chassis = truck->AddComponent<BoxCollider>();
        chassis->size = {2.0f, 0.8f, 4.5f};
        chassis->center = {0, 0.9f, 0};
        car = truck->AddComponent<WheeledVehicleController>();
        const Vec3 at[] = {
            {-0.9f, 0.45f, 1.4f}, {0.9f, 0.45f, 1.4f}, {-0.9f, 0.45f, -1.4f}, {0.9f, 0.45f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            Object& w = world->CreateObject("Wheel", truck);
            w.transform().SetLocalPosition(at[i]);
            VehicleWheel wheel;
            wheel.wheel = &w;
            wheel.steer = i < 2;
            wheel.drive = i >= 2;
            car->wheels.push_back(wheel);
        }
        Frames(50);  // settle on the springs
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->RunFrame(kDt);
    }
    Vec3 At() const { return truck->transform().position(); }
    Vec3 Forward() const { return truck->transform().forward(); }

    std::unique_ptr<slipway::test::ScopedEngineContext> context;  // made before the world, gone after it
    std::unique_ptr<World> world;
    Object* truck = nullptr;
    Rigidbody* body = nullptr;
    WheeledVehicleController* car = nullptr;
};

}  // namespace

TEST_F(WheeledVehicleTest, RestsLevelOnItsSpringsWithEveryWheelOnTheGround) {
    Frames(100);
    EXPECT_LT(At().y, 0.0f) << "the springs give under the load";
    EXPECT_GT(At().y, -0.3f) << "but do not bottom out";
    // The y part of the up vector is the cosine of the tilt, so 0.999 allows about 2.6 degrees.
    EXPECT_GT(truck->transform().up().y, 0.999f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(car->IsWheelGrounded(i)) << i;
    // Index 4 is one past the last wheel; the query must answer false for it.
    EXPECT_FALSE(car->IsWheelGrounded(4));
    // The visual wheels ride up their travel by the spring's compression.
    EXPECT_NEAR(car->wheels[0].wheel->transform().localPosition().y, 0.45f + (0.05f - At().y), 0.05f);
}

TEST_F(WheeledVehicleTest, ThrottleDrivesForwardAndNegativeThrottleBackwardsWithinTheirTopSpeeds) {
    struct Case {
        float throttle;
        float topSpeed;
    };
    // Both cases are filled in before the first pass, so the top speeds are copied out while this
    // car still exists; Build replaces it in each pass.
    for (const Case c : {Case{1.0f, car->maxForwardSpeed}, Case{-1.0f, car->maxReverseSpeed}}) {
        SCOPED_TRACE(c.throttle);
        Build();
        const float z0 = At().z;
        car->throttleInput = c.throttle;
        Frames(50);
        const float speed = car->ForwardSpeed();
        // Multiplying by the throttle's sign lets one check serve both directions: a speed of -3
        // at throttle -1 gives 3, which passes.
        EXPECT_GT(speed * c.throttle, 2.0f) << "under way after a second";
        EXPECT_GT((At().z - z0) * c.throttle, 1.0f);
        EXPECT_NEAR(At().x, 0.0f, 0.05f) << "straight ahead";
        // Ten more seconds to reach the limit. The next two checks bracket the speed, from 1 below
        // the top speed to 0.5 above it.
        Frames(500);
        EXPECT_LT(std::abs(car->ForwardSpeed()), c.topSpeed + 0.5f);
        EXPECT_GT(std::abs(car->ForwardSpeed()), c.topSpeed - 1.0f);
        EXPECT_GT(truck->transform().up().y, 0.99f) << "stays on its wheels";
    }
}

TEST_F(WheeledVehicleTest, HandbrakeStopsItAndHoldsItWhileLettingGoOfTheThrottleOnlyCoasts) {
    car->throttleInput = 1;
    Frames(150);
    // Ends the test if the truck never got going, because the coasting and braking checks below
    // mean nothing without this speed.
    ASSERT_GT(car->ForwardSpeed(), 6.0f);
    car->throttleInput = 0;
    Frames(50);
    const float coasting = car->ForwardSpeed();
    EXPECT_GT(coasting, 3.0f) << "rolling resistance alone is gentle";

    car->handbrakeInput = 1;
    const float z = At().z;
    Frames(150);
    EXPECT_NEAR(car->ForwardSpeed(), 0.0f, 0.05f);
    // Stopping from speed v at a steady deceleration a takes v * v / (2 * a), so this bound asks
    // for an average of at least 1 m/s². From 6 m/s it allows 18 m.
    EXPECT_LT(At().z - z, coasting * coasting / 2.0f) << "it stops within a few metres";
    EXPECT_GT(truck->transform().up().y, 0.98f);
    // A locked wheel is not driven: the handbrake holds it against the throttle.
    car->throttleInput = 1;
    // handbrakeInput is still 1 from above, so both inputs now act together for a second.
    const float held = At().z;
    Frames(50);
    EXPECT_NEAR(At().z, held, 0.1f);
}

TEST_F(WheeledVehicleTest, SteeringTurnsItToTheSideSteeredAndTurnsTheFrontWheels) {
    for (const float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        Build();
        car->throttleInput = 0.6f;
        car->steerInput = steer;
        Frames(100);
        // For a nearly level truck this is the sine of the heading, so 0.3 means a turn of more
        // than about 17 degrees.
        EXPECT_GT(Forward().x * steer, 0.3f) << "heading swung towards the steered side";
        EXPECT_GT(At().x * steer, 0.5f);
        EXPECT_FLOAT_EQ(car->GetWheelSteerAngle(0), steer * car->maxSteerAngle);
        EXPECT_FLOAT_EQ(car->GetWheelSteerAngle(2), 0.0f) << "rear wheels do not steer";
        const Transform& front = car->wheels[0].wheel->transform();
        // The inverse rotation takes the truck's own heading out of the axle's direction and
        // leaves only the steering. The axle is used because rolling spins the wheel about it and
        // does not change it.
        const Vec3 rolling = glm::inverse(truck->transform().rotation()) * (front.rotation() * math::kRight);
        // A yaw of angle a turns the right vector into (cos a, 0, -sin a), hence the minus sign:
        // at 30 degrees, (0.87, 0, -0.5) gives back 30.
        EXPECT_NEAR(std::atan2(-rolling.z, rolling.x) * math::kRad2Deg, steer * car->maxSteerAngle, 0.5f)
            << "the visual wheel's axle turns with the steering";
        EXPECT_GT(truck->transform().up().y, 0.95f);
    }
}

TEST_F(WheeledVehicleTest, InputsOutOfRangeOrNotANumberAreHeldToWhatTheVehicleCanDo) {
    car->steerInput = 7.5f;  // a shaken phone's raw tilt
    // Comparisons with NaN are false, so a plain range clamp can let it through. It has to count
    // as no throttle, since a NaN force would spread into velocity and position.
    car->throttleInput = std::nanf("");
    Frames(10);
    EXPECT_FLOAT_EQ(car->GetWheelSteerAngle(0), car->maxSteerAngle);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_TRUE(std::isfinite(At().x) && std::isfinite(At().y));
}

TEST_F(WheeledVehicleTest, StandardInputDrivesFromTheAxesAndLeavesAnInputAloneWhileItsAxisRests) {
    auto* input = truck->AddComponent<VehicleStandardInput>();
    input->target = car;
    // At rest it leaves what another writer set.
    car->steerInput = -1;
    car->handbrakeInput = 1;
    Frames(2);
    EXPECT_FLOAT_EQ(car->steerInput, -1);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 1);

    Input::SetVirtualAxis("Horizontal", 0.5f);
    Input::SetVirtualAxis("Vertical", -1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(car->steerInput, 0.5f);
    EXPECT_FLOAT_EQ(car->throttleInput, -1.0f);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 0) << "driving off lets the handbrake go";

    Input::ClearVirtualAxis("Horizontal");
    Input::ClearVirtualAxis("Vertical");
    Frames(2);
    EXPECT_FLOAT_EQ(car->steerInput, 0) << "back to rest is written once";
    EXPECT_FLOAT_EQ(car->throttleInput, 0);
    // The axis has been at rest for two frames, so its single zero is already written. A component
    // that wrote zero every frame would wipe out this 0.7.
    car->throttleInput = 0.7f;
    Frames(2);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.7f);

    Input::PressVirtualButton("Jump");
    Frames(1);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 1);
    Input::ReleaseVirtualButton("Jump");
    Frames(2);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 0);
}

TEST_F(WheeledVehicleTest, StandardInputHandsTheVehicleToTheOnScreenControlsAtTheFirstTouch) {
    auto* input = truck->AddComponent<VehicleStandardInput>();
    input->target = car;
    Input::Current().OnMouseButton(0, true);
    Frames(2);
    EXPECT_TRUE(input->Enabled()) << "the mouse is no touch screen";
    // The mouse is released first, so that the touch alone can be what disables the component.
    Input::Current().OnMouseButton(0, false);
    Input::Current().OnTouch(1, PointerPhase::Began, {100, 100});
    Frames(1);
    EXPECT_FALSE(input->Enabled());
    // The axis is deflected only after the component is off, and lifting the finger must not
    // switch it on again, so the throttle stays at 0.
    Input::SetVirtualAxis("Vertical", 1.0f);
    Input::Current().OnTouch(1, PointerPhase::Ended, {100, 100});
    Frames(2);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f) << "and stays off";
}
