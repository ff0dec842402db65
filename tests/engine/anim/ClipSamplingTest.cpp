// Sampling clip curves onto the rig, wrap modes and playback speed.
#include <cmath>
#include <optional>

#include "AnimTestSupport.hpp"

using namespace slipway;
using namespace slipway::animtest;

namespace {
// One curve for each kind of target: vectors, angles, colour channels, the active flag and float,
// int and bool fields. Position z, the arm's x rotation, the hook's x scale and the red channel
// have no curve, which lets the test check that sampling leaves them alone.
constexpr const char* kRigClip = R"({
  "name": "rig", "length": 1,
  "curves": [
    { "property": "position.x", "keys": [[0, 0], [1, 2]] },
    { "property": "position.y", "keys": [[0, 1], [0.5, 3], [1, 1]] },
    { "path": "Arm", "property": "rotation.y", "keys": [[0, 0], [1, 90]] },
    { "path": "Arm/Hook", "property": "scale.z", "keys": [[0, 1], [1, 3]] },
    { "property": "color.a", "keys": [[0, 1], [1, 0]] },
    { "path": "Arm/Hook", "property": "color.g", "interpolation": "constant", "keys": [[0, 0], [0.5, 1]] },
    { "path": "Arm/Hook", "property": "active", "keys": [[0, true], [0.75, false]] },
    { "path": "Arm/Hook", "property": "Gauge.level", "keys": [[0, 0], [1, 10]] },
    { "path": "Arm/Hook", "property": "Gauge.count", "keys": [[0, 0], [1, 4]] },
    { "path": "Arm/Hook", "property": "Gauge.lit", "keys": [[0, false], [0.5, true]] }
  ] })";
}  // namespace

// At 0.25, position y is halfway from 1 to 3 and gives 2, and count is a quarter of 4, so 1. The
// hook's green is constant between keys: it stays 0 until the key at 0.5 and then jumps to 1
// without blending.
TEST_F(AnimTest, SamplesEveryKindOfPropertyAtTimes) {
    Animation& anim = Build({Clip(kRigClip)});
    // Values other than the defaults on axes without a curve, so that a sample overwriting them
    // with zero would show.
    rig->transform().SetLocalPosition({0, 0, 5});
    arm->transform().SetLocalEulerAngles({10, 0, 0});
    struct Row {
        float t, x, y, armYaw, hookScaleZ, rigAlpha, hookGreen;
        bool hookActive;
        float level;
        int count;
        bool lit;
    };
    const Row rows[] = {
        {0.0f, 0.0f, 1, 0.0f, 1.0f, 1.00f, 0, true, 0.0f, 0, false},
        {0.25f, 0.5f, 2, 22.5f, 1.5f, 0.75f, 0, true, 2.5f, 1, false},
        {0.5f, 1.0f, 3, 45.0f, 2.0f, 0.50f, 1, true, 5.0f, 2, true},
        {0.75f, 1.5f, 2, 67.5f, 2.5f, 0.25f, 1, false, 7.5f, 3, true},
        {1.0f, 2.0f, 1, 90.0f, 3.0f, 0.00f, 1, false, 10.0f, 4, true},
        {0.25f, 0.5f, 2, 22.5f, 1.5f, 0.75f, 0, true, 2.5f, 1, false},  // back again: the hook comes back
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        // SetTime moves the play head and Sample writes the pose at once; no frame runs, so the
        // time stays exactly the row's and may also go backwards.
        anim.SetTime("rig", r.t);
        anim.Sample();
        const Vec3 p = rig->transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, r.x);
        EXPECT_FLOAT_EQ(p.y, r.y);
        EXPECT_FLOAT_EQ(p.z, 5.0f) << "an axis without a curve keeps its value";
        const Vec3 armEuler = arm->transform().localEulerAngles();
        EXPECT_NEAR(armEuler.y, r.armYaw, 1e-3f);
        EXPECT_NEAR(armEuler.x, 10.0f, 1e-3f) << "rotation axes without a curve keep their value";
        EXPECT_FLOAT_EQ(hook->transform().localScale().z, r.hookScaleZ);
        EXPECT_FLOAT_EQ(hook->transform().localScale().x, 1.0f);
        EXPECT_FLOAT_EQ(rig->GetComponent<Tint>()->color.a, r.rigAlpha);
        EXPECT_FLOAT_EQ(rig->GetComponent<Tint>()->color.r, 1.0f);
        EXPECT_FLOAT_EQ(hook->GetComponent<Tint>()->color.g, r.hookGreen);
        // From 0.75 the hook is inactive, yet its other curves go on writing: level still reaches
        // 7.5 and 10. That also lets the active curve switch it back on in the last row.
        EXPECT_EQ(hook->activeSelf(), r.hookActive);
        const Gauge& g = *hook->GetComponent<Gauge>();
        EXPECT_FLOAT_EQ(g.level, r.level);
        EXPECT_EQ(g.count, r.count);
        EXPECT_EQ(g.lit, r.lit);
    }
}

// The curve runs from 0 to 1 in one second, so x reads directly as the play head's position.
// Ping-pong after 1.25 seconds has turned at 1 and come back to 2 - 1.25 = 0.75; after 2.25 it has
// turned again at 0 and stands at 0.25.
TEST_F(AnimTest, WrapModesAndSpeedsMoveThePlayHead) {
    struct Row {
        const char* wrap;
        float defaultSpeed;
        // Empty leaves the clip on the player's default speed; 0 is a real speed that stands still
        // while still counting as playing.
        std::optional<float> clipSpeed;
        float timeScale;
        float seconds;
        float x;
        bool playing;
    };
    const Row rows[] = {
        {"once", 1, {}, 1, 0.5f, 0.5f, true},
        {"once", 1, {}, 1, 1.25f, 1.0f, false},  // ends, keeps the last values
        {"loop", 1, {}, 1, 1.25f, 0.25f, true},
        {"loop", 1, {}, 1, 2.5f, 0.5f, true},
        {"pingPong", 1, {}, 1, 1.25f, 0.75f, true},
        {"pingPong", 1, {}, 1, 2.25f, 0.25f, true},
        {"clampForever", 1, {}, 1, 1.5f, 1.0f, true},
        {"once", 2, {}, 1, 0.375f, 0.75f, true},  // twice as fast: done in half the time
        {"once", 2, {}, 1, 0.5f, 1.0f, false},
        {"once", 2, 0.5f, 1, 1.0f, 0.5f, true},     // a clip's own speed beats the default
        {"once", 1, 0.0f, 1, 1.0f, 0.0f, true},     // 0 stands still
        {"once", 1, -1.0f, 1, 0.25f, 0.75f, true},  // backwards starts from the end
        {"once", 1, -1.0f, 1, 1.25f, 0.0f, false},
        {"loop", 1, -1.0f, 1, 0.25f, 0.75f, true},
        {"once", 1, {}, 0.5f, 1.0f, 0.5f, true},  // follows the game's time scale
        {"once", 1, {}, 0.0f, 1.0f, 0.0f, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << r.wrap << " speed " << r.defaultSpeed << "/" << r.clipSpeed.value_or(NAN) << " scale "
                     << r.timeScale << " after " << r.seconds);
        Time::Reset();
        Time::SetTimeScale(r.timeScale);
        auto clip = Clip(fmt::format(R"({{ "name": "slide", "wrap": "{}",
            "curves": [ {{ "property": "position.x", "keys": [[0, 0], [1, 1]] }} ] }})",
                                     r.wrap));
        Animation& anim = Build({clip}, /*playAutomatically=*/false);
        // Both speeds are set before Play, because the sign decides where the head starts: at -1
        // it begins at 1 and reaches 0.75 after 0.25 seconds.
        anim.speed = r.defaultSpeed;
        if (r.clipSpeed) anim.SetSpeed("slide", *r.clipSpeed);
        ASSERT_TRUE(anim.Play("slide"));
        // Every duration is a whole number of 0.125 second frames, so no row loses time to
        // rounding.
        Step(r.seconds);
        EXPECT_NEAR(rig->transform().localPosition().x, r.x, 1e-5f);
        EXPECT_EQ(anim.IsPlaying("slide"), r.playing);
        EXPECT_EQ(anim.isPlaying(), r.playing);
        // Removes this row's player before the next row builds another rig in the same world.
        world.Destroy(*rig);
        world.RunEndOfFrame();
    }
}
