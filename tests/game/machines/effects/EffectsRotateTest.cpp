// Scene dressing: spinning objects turn a fixed angle per frame about their own axis, whatever the frame
// time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "game/GameComponents.hpp"
#include "game/machines/effects/Rotate.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;
using namespace slipway::game;

namespace {

struct RotateTest : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override { RegisterGameComponents(); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }
    Object& Load(const std::string& components) {
        LoadReport report;
        auto roots = SceneLoader::LoadFromString(
            world,
            R"({ "objects": [ { "name": "Dressing", "rotation": [30, 0, 0], "components": [ )" + components +
                " ] } ] }",
            "effects.json", report);
        EXPECT_TRUE(report.Ok()) << (report.Ok() ? "" : report.Errors().front().ToString());
        return *roots.at(0);
    }
    World world;
};

float AngleBetween(const Quat& a, const Quat& b) {
    return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))) *
           math::kRad2Deg;
}

}  // namespace

TEST_F(RotateTest, TurnsAFixedAnglePerFrameAboutTheObjectsOwnAxis) {
    struct Case {
        const char* axis;
        float speed;
        int frames;
        float dt;
        Vec3 ownAxis;
        float degrees;
    };
    const Case cases[] = {
        {"y", 2, 60, 1.0f / 60.0f, {0, 1, 0}, 120},
        {"y", 2, 60, 1.0f / 30.0f, {0, 1, 0}, 120},  // per frame, whatever the frame time
        {"x", -1.5f, 20, 1.0f / 60.0f, {1, 0, 0}, -30},
        {"z", 3, 10, 1.0f / 60.0f, {0, 0, 1}, 30},
        {"y", 0, 60, 1.0f / 60.0f, {0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + " at " + std::to_string(c.speed));
        world.ClearScene();
        Object& o = Load(R"({ "type": "Rotate", "coordinateAxis": ")" + std::string(c.axis) +
                         R"(", "speed": )" + std::to_string(c.speed) + " }");
        const Quat start = o.transform().rotation();
        Frames(c.frames, c.dt);
        const Quat expected = start * math::AngleAxis(c.degrees, c.ownAxis);
        EXPECT_LT(AngleBetween(o.transform().rotation(), expected), 0.05f);
        EXPECT_EQ(o.GetComponent<Rotate>()->movement, c.ownAxis);
    }
}

TEST_F(RotateTest, WithAValueThatIsNoAxisStandsStill) {
    Object& o = world.CreateObject("Odd");
    auto* spin = o.AddComponent<Rotate>();
    spin->coordinateAxis = CoordinateAxis(7);
    spin->speed = 5;
    Frames(10);
    EXPECT_EQ(spin->movement, Vec3(0.0f));
    EXPECT_LT(AngleBetween(o.transform().rotation(), Quat(1, 0, 0, 0)), 1e-3f);
}
