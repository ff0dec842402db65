#include "engine/input/Input.hpp"
#include "engine/input/InputState.hpp"

#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway {
namespace {

// At this step a sensitivity of 3 units per second moves an axis by 3 / 60 = 0.05 per frame, the
// figure behind the smoothing expectations below.
constexpr double kStep = 1.0 / 60.0;

// Steps frames at 60 per second; events for a frame are fed between Next() and the queries.
struct Frames {
    InputState& state;
    double time = 0.0;
    // Passes absolute time, not the step: two calls give BeginFrame 1/60 and then 2/60, and
    // per-second rates act on the difference.
    void Next() {
        time += kStep;
        state.BeginFrame(time);
    }
};

// Two keys drive the positive side and one the negative. With sensitivity and gravity both 0 the
// axis jumps straight to its target; nonzero values are rates in units per second for rising and
// for falling back.
AxisBinding KeyAxis(std::string name, float sensitivity, float gravity) {
    AxisBinding a;
    a.name = std::move(name);
    a.positive = {Key::D, Key::Right};
    a.negative = {Key::A};
    a.sensitivity = sensitivity;
    a.gravity = gravity;
    return a;
}

// The last argument of SetVirtualAxis identifies the writer, and writers 1 and 2 keep separate
// values. GetAxis picks one contribution by magnitude instead of adding them up: 0.3 and -0.8 give
// -0.8, not -0.5.
TEST(InputAxes, LargestMagnitudeAmongWritersAndMapWins) {
    InputMap map;
    map.AddAxis(KeyAxis("Horizontal", 0, 0));
    InputState s(std::move(map));
    Frames f{s};
    f.Next();

    s.SetVirtualAxis("Horizontal", 0.3f, 1);
    s.SetVirtualAxis("Horizontal", -0.8f, 2);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal"), -0.8f);

    // Values are held across frames until the writer changes them.
    f.Next();
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal"), -0.8f);
    s.SetVirtualAxis("Horizontal", 0.0f, 2);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal"), 0.3f);

    // On equal magnitude the earlier source keeps the axis: the map before writers, writers by first write.
    s.SetVirtualAxis("Horizontal", -0.3f, 2);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal"), 0.3f);
    // Key A makes the map contribute -1, and writer 2 then ties it at +1, so the result shows the
    // map's precedence.
    s.OnKey(Key::A, true);
    s.SetVirtualAxis("Horizontal", 1.0f, 2);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal"), -1.0f);
    s.OnKey(Key::A, false);
    f.Next();  // released keys still count in the frame they were pressed in

    // Out-of-range and non-finite writes are clamped and zeroed; clearing a writer removes it.
    s.SetVirtualAxis("Horizontal", 5.0f, 2);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal"), 1.0f);
    s.SetVirtualAxis("Horizontal", std::nanf(""), 2);
    // The NaN counts as 0, which leaves writer 1's 0.3 as the largest; a raw NaN compares false
    // with every number and could upset the choice.
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal"), 0.3f);
    s.ClearVirtualAxis("Horizontal", 1);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal"), 0.0f);
}

TEST(InputAxes, KeyboardAxisReachesFullAndReturnsToZero) {
    InputMap map;
    map.AddAxis(KeyAxis("Instant", 0, 0));
    map.AddAxis(KeyAxis("Smooth", 3, 6));
    InputState s(std::move(map));
    Frames f{s};
    f.Next();

    f.Next();
    s.OnKey(Key::Right, true);
    EXPECT_FLOAT_EQ(s.GetAxis("Instant"), 1.0f);
    EXPECT_FLOAT_EQ(s.GetAxisRaw("Smooth"), 1.0f);
    EXPECT_NEAR(s.GetAxis("Smooth"), 0.05f, 1e-4);  // 3 units/s for 1/60 s

    // 20 frames at 3 units/s to reach 1, and it stays there.
    for (int i = 0; i < 18; ++i) f.Next();
    // The press frame plus 18 more make 19 steps: 19 × 0.05 = 0.95.
    EXPECT_LT(s.GetAxis("Smooth"), 1.0f);
    f.Next();
    EXPECT_FLOAT_EQ(s.GetAxis("Smooth"), 1.0f);
    f.Next();
    EXPECT_FLOAT_EQ(s.GetAxis("Smooth"), 1.0f);

    // Gravity 6 brings it back in 10 frames; the instant axis drops at once.
    f.Next();
    s.OnKey(Key::Right, false);
    EXPECT_FLOAT_EQ(s.GetAxis("Instant"), 0.0f);
    EXPECT_NEAR(s.GetAxis("Smooth"), 0.9f, 1e-4);
    for (int i = 0; i < 8; ++i) f.Next();
    // Nine falling frames of 6 / 60 leave about 0.1; the tenth reaches 0 and must stop there, not
    // run negative.
    EXPECT_GT(s.GetAxis("Smooth"), 0.0f);
    f.Next();
    EXPECT_FLOAT_EQ(s.GetAxis("Smooth"), 0.0f);

    // Snap: from full positive, pressing only the negative key restarts from 0.
    f.Next();
    s.OnKey(Key::D, true);
    for (int i = 0; i < 25; ++i) f.Next();
    ASSERT_FLOAT_EQ(s.GetAxis("Smooth"), 1.0f);
    f.Next();
    s.OnKey(Key::D, false);
    s.OnKey(Key::A, true);
    // Without the snap the axis would have to come down from 1 first and would still be positive
    // here; starting from 0, one step of 3 / 60 gives -0.05.
    EXPECT_NEAR(s.GetAxis("Smooth"), -0.05f, 1e-4);
    for (int i = 0; i < 25; ++i) f.Next();
    EXPECT_FLOAT_EQ(s.GetAxis("Smooth"), -1.0f);
}

// The single query comes after ten frames, the press frame and nine more, and has to find 10 ×
// 0.05 = 0.5. Smoothing tied to queries would show just one step.
TEST(InputAxes, SmoothingAdvancesInFramesNobodyQueries) {
    InputMap map;
    map.AddAxis(KeyAxis("Smooth", 3, 3));
    InputState s(std::move(map));
    Frames f{s};
    f.Next();
    f.Next();
    s.OnKey(Key::D, true);
    for (int i = 0; i < 9; ++i) f.Next();
    EXPECT_NEAR(s.GetAxis("Smooth"), 0.5f, 1e-4);
}

// Mouse axes report movement within the frame, scaled by a default sensitivity of 0.1 and free to
// exceed 1, while a stick axis reports a position shaped by its dead zone.
TEST(InputAxes, MouseAndStickAxes) {
    InputMap map;
    AxisBinding mx;
    mx.name = "Mouse X";
    mx.mouse = MouseAxis::X;
    map.AddAxis(mx);
    AxisBinding wheel;
    wheel.name = "Mouse ScrollWheel";
    wheel.mouse = MouseAxis::ScrollWheel;
    map.AddAxis(wheel);
    AxisBinding stick;
    stick.name = "Vertical";
    stick.gamepadAxis = GamepadAxis::LeftY;
    stick.invert = true;
    stick.deadZone = 0.2f;
    map.AddAxis(stick);
    InputState s(std::move(map));
    Frames f{s};

    f.Next();
    s.OnMouseMove({100, 100});  // first sighting only places the mouse
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 0.0f);
    f.Next();
    s.OnMouseMove({130, 90});
    s.OnMouseMove({150, 90});
    s.OnMouseScroll({0, 2});
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 5.0f);  // 50 px × 0.1, not clamped
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse ScrollWheel"), 0.2f);
    f.Next();
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse ScrollWheel"), 0.0f);

    s.OnGamepadAxis(GamepadAxis::LeftY, 0.15f);
    EXPECT_FLOAT_EQ(s.GetAxis("Vertical"), 0.0f);
    s.OnGamepadAxis(GamepadAxis::LeftY, -0.6f);  // stick pushed up
    // The range outside the dead zone is stretched back to 0..1: (0.6 - 0.2) / (1 - 0.2) = 0.5.
    // This avoids a jump at the zone's edge and still lets full deflection reach 1.
    EXPECT_FLOAT_EQ(s.GetAxis("Vertical"), 0.5f);
    s.OnGamepadAxis(GamepadAxis::LeftY, -1.0f);
    EXPECT_FLOAT_EQ(s.GetAxis("Vertical"), 1.0f);
}

// mouseHold gates movement on a held button, but leaves a wheel axis alone even when it is set
// there too.
TEST(InputAxes, MouseMovementWithAHoldCountsOnlyWhileTheButtonIsDown) {
    InputMap map;
    AxisBinding orbit;
    orbit.name = "Mouse X";
    orbit.mouse = MouseAxis::X;
    orbit.mouseHold = {Key::Mouse1};
    map.AddAxis(orbit);
    AxisBinding zoom;
    zoom.name = "Mouse ScrollWheel";
    zoom.mouse = MouseAxis::ScrollWheel;
    zoom.mouseHold = {Key::Mouse1};
    map.AddAxis(zoom);
    InputState s(std::move(map));
    Frames f{s};

    f.Next();
    s.OnMouseMove({100, 100});
    f.Next();
    s.OnMouseMove({140, 100});
    s.OnMouseScroll({0, 1});
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 0.0f) << "a plain move towards a button does not orbit";
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse ScrollWheel"), 0.1f) << "the wheel needs no hold";
    f.Next();
    s.OnMouseButton(1, true);
    s.OnMouseMove({160, 100});
    // Just this frame's 20 px count, 20 × 0.1 = 2; the 40 px moved before the press are not made
    // up for.
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 2.0f);
    f.Next();
    s.OnMouseButton(1, false);
    s.OnMouseMove({200, 100});
    EXPECT_FLOAT_EQ(s.GetAxis("Mouse X"), 0.0f);
}

TEST(InputKeys, EdgesWithinOneFrameAndAcrossFrames) {
    slipway::test::ScopedEngineContext context;
    InputState s;
    Frames f{s};
    struct Seen {
        bool held, down, up;
    };
    auto seen = [&](Key k) { return Seen{s.GetKey(k), s.GetKeyDown(k), s.GetKeyUp(k)}; };
    auto expect = [](Seen got, Seen want, const char* when) {
        EXPECT_EQ(got.held, want.held) << when;
        EXPECT_EQ(got.down, want.down) << when;
        EXPECT_EQ(got.up, want.up) << when;
    };

    f.Next();
    s.OnKey(Key::W, true);
    expect(seen(Key::W), {true, true, false}, "frame of the press");
    s.OnKey(Key::W, true);  // key repeat
    f.Next();
    expect(seen(Key::W), {true, false, false}, "held");
    f.Next();
    s.OnKey(Key::W, false);
    expect(seen(Key::W), {false, false, true}, "frame of the release");
    f.Next();
    expect(seen(Key::W), {false, false, false}, "after");

    f.Next();
    s.OnKey(Key::Space, true);
    s.OnKey(Key::Space, false);
    expect(seen(Key::Space), {true, true, true}, "pressed and released in one frame");
    f.Next();
    expect(seen(Key::Space), {false, false, false}, "frame after the tap");

    // The phone's back key is Escape.
    f.Next();
    s.OnKey(Key::Back, true);
    EXPECT_TRUE(s.GetKeyDown(Key::Escape));
    Input::SetCurrent(&s);
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    {
        LogCapture log;
        EXPECT_FALSE(Input::GetKeyDown("Escpe"));
        EXPECT_FALSE(Input::GetKeyDown("Escpe"));
        EXPECT_EQ(log.Count("unknown key name \"Escpe\""), 1u);
    }
}

// The named button is the union of its sources: down comes with the first source to press and up
// with the last to let go.
TEST(InputButtons, OneButtonFromSeveralSources) {
    InputMap map;
    map.AddButton({"Submit", {Key::Return}, {GamepadButton::A}});
    InputState s(std::move(map));
    Frames f{s};

    f.Next();
    s.OnKey(Key::Return, true);
    EXPECT_TRUE(s.GetButtonDown("Submit"));
    f.Next();
    s.PressVirtualButton("Submit");  // a second source joining is no new press
    EXPECT_FALSE(s.GetButtonDown("Submit"));
    f.Next();
    s.OnKey(Key::Return, false);  // one source still holds it
    EXPECT_TRUE(s.GetButton("Submit"));
    EXPECT_FALSE(s.GetButtonUp("Submit"));
    f.Next();
    s.ReleaseVirtualButton("Submit");
    EXPECT_TRUE(s.GetButtonUp("Submit"));
    EXPECT_FALSE(s.GetButton("Submit"));

    f.Next();
    s.OnGamepadButton(GamepadButton::A, true);
    s.OnGamepadButton(GamepadButton::A, false);
    EXPECT_TRUE(s.GetButtonDown("Submit"));
    EXPECT_TRUE(s.GetButtonUp("Submit"));
}

TEST(InputNames, UndeclaredNamesReportedOnceWhenAMapIsLoaded) {
    InputState s(InputMap::Parse(R"({"axes": {"Horizontal": {}}, "buttons": {"Submit": {}}})", "map.json"));
    LogCapture log;
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal"), 0.0f);  // declared, nothing bound: silent
    EXPECT_FLOAT_EQ(s.GetAxis("Horizntal"), 0.0f);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizntal"), 0.0f);
    EXPECT_FALSE(s.GetButtonDown("Sbmit"));
    EXPECT_EQ(log.Count("axis \"Horizntal\" is read but not declared in map.json"), 1u);
    EXPECT_EQ(log.Count("button \"Sbmit\""), 1u);
    EXPECT_EQ(log.Lines().size(), 2u);

    // With no map loaded there is nothing to check names against, so the count stays at 2.
    InputState noMap;
    noMap.GetAxis("Anything");
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(InputPointers, TouchPhasesAcrossFrames) {
    InputState s;
    Frames f{s};
    // A wrong count is recorded as a failure, but a default Pointer is returned so that an empty
    // list is not indexed.
    auto only = [&]() -> Pointer {
        auto ps = s.Pointers();
        EXPECT_EQ(ps.size(), 1u);
        return ps.empty() ? Pointer{} : ps[0];
    };

    f.Next();
    s.OnTouch(77, PointerPhase::Began, {10, 20});
    EXPECT_EQ(only().phase, PointerPhase::Began);
    EXPECT_EQ(only().id, 0);
    f.Next();
    EXPECT_EQ(only().phase, PointerPhase::Stationary);
    f.Next();
    s.OnTouch(77, PointerPhase::Moved, {15, 20});
    s.OnTouch(77, PointerPhase::Moved, {18, 24});
    EXPECT_EQ(only().phase, PointerPhase::Moved);
    // Measured from where the frame began, across both moves: (18, 24) - (10, 20) = (8, 4).
    EXPECT_EQ(only().deltaPosition, glm::vec2(8, 4));
    f.Next();
    s.OnTouch(77, PointerPhase::Ended, {18, 24});
    EXPECT_EQ(only().phase, PointerPhase::Ended);
    f.Next();
    EXPECT_TRUE(s.Pointers().empty());

    // A tap inside one frame shows Began, then Ended where it lifted, then is gone.
    f.Next();
    s.OnTouch(5, PointerPhase::Began, {40, 40});
    // Both events land in one frame; the end is kept back a frame so that a reader polling once
    // per frame gets to see Began.
    s.OnTouch(5, PointerPhase::Ended, {42, 41});
    EXPECT_EQ(only().phase, PointerPhase::Began);
    f.Next();
    EXPECT_EQ(only().phase, PointerPhase::Ended);
    EXPECT_EQ(only().position, glm::vec2(42, 41));
    f.Next();
    EXPECT_TRUE(s.Pointers().empty());

    // Two fingers get ids 0 and 1; a new finger takes the lowest free id; focus loss cancels them.
    f.Next();
    s.OnTouch(1, PointerPhase::Began, {0, 0});
    s.OnTouch(2, PointerPhase::Began, {50, 0});
    f.Next();
    s.OnTouch(1, PointerPhase::Ended, {0, 0});
    // Finger 1's Ended frame has to pass before its id 0 is free for finger 3.
    f.Next();
    s.OnTouch(3, PointerPhase::Began, {9, 9});
    auto ps = s.Pointers();
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[0].id, 0);
    EXPECT_EQ(ps[0].phase, PointerPhase::Began);
    EXPECT_EQ(ps[1].id, 1);
    EXPECT_EQ(ps[1].phase, PointerPhase::Stationary);
    f.Next();
    s.OnFocusLost();
    for (const Pointer& p : s.Pointers()) EXPECT_EQ(p.phase, PointerPhase::Cancelled);
}

// A touch replaces the mouse in the list, even while the mouse button is down, so the two are not
// reported together.
TEST(InputPointers, MouseIsPointerZeroOnlyWithoutTouches) {
    InputState s;
    Frames f{s};
    f.Next();
    s.OnMouseMove({100, 50});
    EXPECT_TRUE(s.Pointers().empty());  // hovering is not a pointer
    s.OnMouseButton(0, true);
    ASSERT_EQ(s.Pointers().size(), 1u);
    EXPECT_TRUE(s.Pointers()[0].isMouse);
    EXPECT_EQ(s.Pointers()[0].phase, PointerPhase::Began);
    EXPECT_TRUE(s.GetMouseButtonDown(0));
    f.Next();
    s.OnMouseMove({110, 50});
    EXPECT_EQ(s.Pointers()[0].phase, PointerPhase::Moved);
    s.OnTouch(9, PointerPhase::Began, {5, 5});
    ASSERT_EQ(s.Pointers().size(), 1u);
    EXPECT_FALSE(s.Pointers()[0].isMouse);
    f.Next();
    s.OnTouch(9, PointerPhase::Ended, {5, 5});
    s.OnMouseButton(0, false);
    f.Next();
    EXPECT_TRUE(s.Pointers().empty());
}

// Until a sensor reading arrives, x and y come from the bound axes and z is filled in to give a
// vector of length 1, pointing to -z at rest.
TEST(InputAcceleration, DesktopStandInUntilTheSensorSpeaks) {
    InputState none;
    EXPECT_EQ(none.Acceleration(), glm::vec3(0, 0, -1));

    InputMap map = InputMap::Parse(R"({"accelerometer": {
        "x": {"positive": "Period", "negative": "Comma", "sensitivity": 6},
        "y": {"gamepadAxis": "lefty", "invert": true, "deadZone": 0}}})",
                                   "map.json");
    ASSERT_EQ(map.ErrorCount(), 0);
    InputState s(std::move(map));
    Frames f{s};
    f.Next();
    f.Next();
    s.OnKey(Key::Period, true);
    EXPECT_NEAR(s.Acceleration().x, 0.1f, 1e-4);
    for (int i = 0; i < 10; ++i) f.Next();
    s.OnGamepadAxis(GamepadAxis::LeftY, 0.0f);
    // Eleven steps of 6 / 60 = 0.1 are cut off at exactly 1, which leaves z = -sqrt(1 - 1 - 0) =
    // 0.
    EXPECT_EQ(s.Acceleration(), glm::vec3(1, 0, 0));
    s.OnKey(Key::Period, false);
    s.OnGamepadAxis(GamepadAxis::LeftY, -0.6f);
    f.Next();
    f.Next();
    glm::vec3 a = s.Acceleration();
    EXPECT_NEAR(a.y, 0.6f, 1e-5);
    // x may still be on its way back to 0, so the expected z is worked out from the x just read;
    // 0.36 is y squared.
    EXPECT_NEAR(a.z, -std::sqrt(1.0f - a.x * a.x - 0.36f), 1e-5);

    s.OnAcceleration({0.3f, -0.2f, -0.9f});
    // The reading is passed through as it is: its length is about 0.97, so no normalising takes
    // place, and the bound axes no longer count.
    EXPECT_EQ(s.Acceleration(), glm::vec3(0.3f, -0.2f, -0.9f));
}

}  // namespace
}  // namespace slipway
