// Scene dressing: flares flicker within their limits every frame, and a broken joint is reported in the
// log with its force.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/app/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/FixedJoint.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/components/LensFlare.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "game/GameComponents.hpp"
#include "game/machines/effects/FlareBlinkAnimation.hpp"
#include "game/machines/effects/test.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;
using namespace slipway::game;

namespace {

struct EffectsTest : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        RegisterEngineComponents();
        RegisterRenderComponents();
        RegisterGameComponents();
    }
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

}  // namespace

TEST_F(EffectsTest, FlareBrightnessFlickersWithinItsLimitsEveryFrame) {
    struct Case {
        const char* fields;
        float low, high;
        bool changes;
    };
    const Case cases[] = {
        {"", 1, 3, true},  // the defaults
        {R"(, "minIntensity": 2, "maxIntensity": 2)", 2, 2, false},
        {R"(, "minIntensity": 0.5, "maxIntensity": 0.25)", 0.25f, 0.5f, true},  // limits the wrong way round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        world.ClearScene();
        auto* flare =
            Load(std::string(R"({ "type": "LensFlare" }, { "type": "FlareBlinkAnimation")") + c.fields + " }")
                .GetComponent<render::LensFlare>();
        std::set<float> seen;
        float previous = -1;
        int unchanged = 0;
        for (int i = 0; i < 200; ++i) {
            Frames(1);
            EXPECT_GE(flare->brightness, c.low);
            EXPECT_LE(flare->brightness, c.high);
            unchanged += flare->brightness == previous ? 1 : 0;
            previous = flare->brightness;
            seen.insert(flare->brightness);
        }
        if (c.changes) {
            EXPECT_EQ(unchanged, 0) << "a new brightness every frame";
            EXPECT_LT(*seen.begin(), c.low + 0.1f * (c.high - c.low)) << "spread over the whole range";
            EXPECT_GT(*seen.rbegin(), c.high - 0.1f * (c.high - c.low));
        } else {
            EXPECT_EQ(seen, std::set<float>{c.low});
        }
    }
}

TEST_F(EffectsTest, AFlareStopsFlickeringWhileDisabled) {
    Object& light = Load(R"({ "type": "LensFlare" }, { "type": "FlareBlinkAnimation" })");
    auto* flare = light.GetComponent<render::LensFlare>();
    Frames(2);
    light.GetComponent<FlareBlinkAnimation>()->SetEnabled(false);
    const float held = flare->brightness;
    Frames(10);
    EXPECT_EQ(flare->brightness, held);
}

TEST_F(EffectsTest, AFlickerWithoutALensFlareIsReported) {
    LogCapture log;
    Load(R"({ "type": "FlareBlinkAnimation" })");
    Frames(3);
    EXPECT_EQ(log.Count("FlareBlinkAnimation on 'Dressing': expected a LensFlare on the same object"), 1u);
}

TEST_F(EffectsTest, ABrokenJointIsLoggedWithItsForce) {
    Object& o = Load(R"({ "type": "test" })");
    LogCapture log;
    o.GetComponent<game::test>()->OnJointBreak(1500.0f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "A joint has just been broken!, force: 1500");
}

TEST_F(EffectsTest, AJointTornOffByAHeavyLoadReportsTheForceItBrokeUnder) {
    LogCapture log;
    LoadReport report;
    SceneLoader::LoadFromString(world,
                                R"({ "objects": [ { "name": "Hook", "position": [0, 5, 0], "components": [
        { "type": "Rigidbody", "mass": 100 }, { "type": "BoxCollider" }, { "type": "FixedJoint", "breakForce": 500 },
        { "type": "test" } ] } ] })",
                                "joint.json", report);
    ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
    Frames(50, PhysicsWorld::kFixedStep);
    const std::string prefix = "A joint has just been broken!, force: ";
    std::vector<std::string> lines;
    for (const auto& line : log.Lines())
        if (line.text.rfind(prefix, 0) == 0) lines.push_back(line.text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_GT(std::stof(lines[0].substr(prefix.size())), 500.0f);
}
