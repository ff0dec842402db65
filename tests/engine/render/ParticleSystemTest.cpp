// CPU particles: emission rate, lifetimes, capacity, direction cone, color and size over life.
#include "engine/render/ParticleSystem.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace slipway {
namespace {

// Runs a CPU particle emitter with fixed seeds and fixed time steps, then counts or inspects the
// particles it holds. Tests take Steady() as their base, where 20 particles a second living 1
// second settle at about 20 alive, and change the settings under test. Simulate() drives emission
// through time, while a direct Emit() gives particles at once, before any update has moved them.
ParticleSettings Steady() {
    ParticleSettings s;
    s.rate = 20.0f;
    s.lifetime = 1.0f;
    s.speed = 2.0f;
    s.maxParticles = 1000;
    return s;
}

void Simulate(ParticleSystem& system, float seconds, float step = 1.0f / 60.0f) {
    // The slack keeps rounding in the summed steps from adding one more: half a second at 1/60 is
    // meant to be 30 steps, but a sum just under 0.5 would run a 31st.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) system.Update(step);
}

TEST(ParticleSystem, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    ParticleSystem system(Steady(), 7);
    Simulate(system, 0.5f);
    EXPECT_NEAR(double(system.Particles().size()), 10.0, 1.0);
    Simulate(system, 2.0f);
    // Steady state: rate x lifetime alive at once.
    EXPECT_NEAR(double(system.Particles().size()), 20.0, 1.5);
    for (const Particle& p : system.Particles()) EXPECT_LT(p.age, p.lifetime);
    system.Stop();
    // Longer than the 1 second lifetime, so even a particle born just before Stop() has died.
    Simulate(system, 1.05f);
    EXPECT_TRUE(system.Particles().empty());
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, NeverExceedsCapacityAndNonLoopingStops) {
    ParticleSettings s = Steady();
    s.maxParticles = 5;
    s.rate = 1000.0f;
    ParticleSystem capped(s, 3);
    // The rate asks for about 200 particles here, far over the limit of 5.
    Simulate(capped, 0.2f);
    EXPECT_EQ(capped.Particles().size(), 5u);
    capped.Emit(100);
    EXPECT_EQ(capped.Particles().size(), 5u);

    ParticleSettings once = Steady();
    once.looping = false;
    once.duration = 0.5f;
    // Outlives the 2 second run, so nothing dies and the count is the total emitted: 20 a second
    // for 0.5 seconds is 10.
    once.lifetime = 10.0f;
    ParticleSystem burst(once, 3);
    Simulate(burst, 2.0f);
    EXPECT_FALSE(burst.IsEmitting());
    EXPECT_NEAR(double(burst.Particles().size()), 10.0, 1.0);
}

TEST(ParticleSystem, MovesWithinTheConeOfTheEmitterAndFallsUnderGravity) {
    ParticleSettings s = Steady();
    s.coneAngle = 20.0f;
    s.gravity = {0, -9.81f, 0};
    ParticleSystem system(s, 11);
    // Emitter turned to face +X.
    system.SetPose({5, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    system.Emit(200);
    for (const Particle& p : system.Particles()) {
        // No Update() has run since Emit(), so the positions can be compared exactly.
        EXPECT_EQ(p.position, glm::vec3(5, 0, 0));
        const float angle = glm::degrees(std::acos(glm::dot(glm::normalize(p.velocity), glm::vec3(1, 0, 0))));
        EXPECT_LE(angle, 20.0f + 1e-3f);
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
    }
    const float before = system.Particles()[0].velocity.y;
    system.Update(0.1f);
    EXPECT_NEAR(system.Particles()[0].velocity.y, before - 0.981f, 1e-4f);
}

TEST(ParticleSystem, ColorAndSizeFollowTheLife) {
    ParticleSettings s = Steady();
    s.startSize = 1.0f;
    s.endSize = 3.0f;
    s.color.keys = {{{0.0f, {1, 0, 0, 1}}, {0.5f, {0, 1, 0, 1}}, {1.0f, {0, 0, 1, 0}}}};
    s.color.count = 3;
    ParticleSystem system(s, 1);
    // A quarter through its life: the size is 1 + 0.25 * (3 - 1) = 1.5, and the color is halfway
    // between the keys at 0 and 0.5.
    const Particle middle{{}, {}, 0.25f, 1.0f};
    EXPECT_FLOAT_EQ(system.SizeOf(middle), 1.5f);
    const glm::vec4 c = system.ColorOf(middle);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    EXPECT_NEAR(system.ColorOf({{}, {}, 0.75f, 1.0f}).a, 0.5f, 1e-5f);
    EXPECT_EQ(system.ColorOf({{}, {}, 0.0f, 1.0f}), glm::vec4(1, 0, 0, 1));
}

TEST(ParticleSystem, PlayBurstsAndTheGlobalBudgetScalesEveryCapacity) {
    ParticleSettings s = Steady();
    s.rate = 0.0f;
    s.burst = 30;
    s.maxParticles = 100;
    ParticleSystem system(s, 5);
    EXPECT_TRUE(system.Particles().empty()) << "a burst belongs to Play, not to making the system";
    system.Play();
    EXPECT_EQ(system.Particles().size(), 30u);
    system.Play();
    EXPECT_EQ(system.Particles().size(), 60u);

    const struct {
        float budget;
        std::size_t capacity;
    } budgets[] = {{0.5f, 50}, {0.25f, 25}, {0.0f, 0}, {2.0f, 200}, {1.0f, 100}};
    for (const auto& b : budgets) {
        ParticleSystem::SetBudget(b.budget);
        system.Update(1e-3f);  // a running system takes the new budget at its next step
        EXPECT_EQ(system.Capacity(), b.capacity) << b.budget;
        EXPECT_LE(system.Particles().size(), b.capacity) << b.budget;
        system.Emit(1000);
        EXPECT_EQ(system.Particles().size(), b.capacity) << b.budget;
        ParticleSystem fresh(s, 6);  // and one made under it starts with it
        fresh.Emit(1000);
        EXPECT_EQ(fresh.Particles().size(), b.capacity) << b.budget;
    }
    ParticleSystem::SetBudget(1.0f);
}

TEST(ParticleSystem, DragSlowsParticlesAndTheShapeSpreadsTheirBirthplaces) {
    ParticleSettings s = Steady();
    s.speed = 10.0f;
    s.coneAngle = 0.0f;
    s.drag = 1.0f;
    s.shapeRadius = 0.5f;
    ParticleSystem system(s, 9);
    system.SetPose({1, 2, 3}, glm::quat(1, 0, 0, 0));
    system.Emit(300);
    float farthest = 0.0f;
    for (const Particle& p : system.Particles()) {
        EXPECT_LE(glm::distance(p.position, glm::vec3(1, 2, 3)), 0.5f + 1e-5f);
        farthest = std::max(farthest, glm::distance(p.position, glm::vec3(1, 2, 3)));
    }
    EXPECT_GT(farthest, 0.4f) << "born throughout the sphere, not at its centre";
    s.rate = 0.0f;
    s.shapeRadius = 0.0f;
    ParticleSystem slowed(s, 9);
    slowed.Emit(1);
    Simulate(slowed, 0.5f);
    // exp(-drag t): the same whatever the step size.
    EXPECT_NEAR(glm::length(slowed.Particles()[0].velocity), 10.0f * std::exp(-0.5f), 1e-3f);
}

TEST(ParticleSystem, SameSeedSameParticles) {
    ParticleSettings s = Steady();
    s.speedRandomness = 0.5f;
    s.lifetimeRandomness = 0.5f;
    ParticleSystem a(s, 42), b(s, 42);
    Simulate(a, 1.0f);
    Simulate(b, 1.0f);
    ASSERT_EQ(a.Particles().size(), b.Particles().size());
    for (std::size_t i = 0; i < a.Particles().size(); ++i)
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
}

}  // namespace
}  // namespace slipway
