// On-screen controls writing virtual axes and buttons: several fingers at once through the input
// layer's touches, spring-back, the stick, the hold buttons and the steering wheel.
#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/AxisButton.hpp"
#include "engine/ui/AxisSlider.hpp"
#include "engine/ui/AxisStick.hpp"
#include "engine/ui/SteeringWheel.hpp"
#include "engine/ui/VirtualButton.hpp"

using namespace slipway;
using namespace slipway::ui;
using slipway::ui::test::UiScene;

namespace {

AxisSlider& MakeSlider(UiScene& ui, const char* axis, Vec2 centre, Vec2 size, AxisDirection dir) {
    Object& o = ui.Box(axis, centre, size);
    o.SetActive(false);
    auto* s = o.AddComponent<AxisSlider>();
    s->axisName = axis;
    s->direction = dir;
    o.SetActive(true);
    return *s;
}

TEST(AxisSliders, TwoFingersDriveTwoSlidersAtOnce) {
    UiScene ui;
    // Boom: x 200 … 600; Hoist: y 100 … 500.
    AxisSlider& boom = MakeSlider(ui, "Boom", {400, 300}, {400, 80}, AxisDirection::Horizontal);
    AxisSlider& hoist = MakeSlider(ui, "Hoist", {1500, 300}, {80, 400}, AxisDirection::Vertical);
    EXPECT_FLOAT_EQ(Input::GetAxis("Boom"), 0.0f);

    ui.Frame(1.0f / 60.0f, [](InputState& in) {
        in.OnTouch(11, PointerPhase::Began, {400, 300});
        in.OnTouch(22, PointerPhase::Began, {1500, 300});
    });
    ui.Frame(1.0f / 60.0f, [](InputState& in) {
        in.OnTouch(11, PointerPhase::Moved, {500, 310});
        in.OnTouch(22, PointerPhase::Moved, {1490, 150});
    });
    EXPECT_FLOAT_EQ(Input::GetAxis("Boom"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Hoist"), -0.75f);

    // A finger that slides past the end holds full deflection; lifting one leaves the other.
    ui.Frame(1.0f / 60.0f, [](InputState& in) {
        in.OnTouch(11, PointerPhase::Moved, {900, 310});
        in.OnTouch(22, PointerPhase::Ended, {1490, 150});
    });
    EXPECT_FLOAT_EQ(Input::GetAxis("Boom"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Hoist"), 0.0f);  // returnSpeed 0: back at once
    EXPECT_TRUE(boom.IsHeld());
    EXPECT_FALSE(hoist.IsHeld());

    // Hiding the panel lets go of the axis even with the finger still down.
    boom.GetObject().SetActive(false);
    EXPECT_FLOAT_EQ(Input::GetAxis("Boom"), 0.0f);
}

TEST(AxisSliders, SpringBackRunsAtTheDesignerSpeedEvenWhilePaused) {
    UiScene ui;
    AxisSlider& s = MakeSlider(ui, "Arm", {400, 300}, {400, 80}, AxisDirection::Horizontal);
    s.returnSpeed = 2.0f;  // axis units per second
    ui.events.PointerDown(0, {600, 300});
    ui.events.PointerUp(0, {600, 300});
    EXPECT_FLOAT_EQ(s.Value(), 1.0f);
    Time::SetTimeScale(0.0f);
    const float want[] = {0.8f, 0.6f, 0.4f, 0.2f};
    for (float w : want) {
        ui.Frame(0.1f);
        EXPECT_NEAR(Input::GetAxis("Arm"), w, 1e-5f);
    }
    ui.Frame(0.1f);
    ui.Frame(0.1f);
    EXPECT_EQ(s.Value(), 0.0f);

    s.springBack = false;
    ui.events.PointerDown(0, {300, 300});
    ui.events.PointerUp(0, {300, 300});
    ui.Frame(0.1f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Arm"), -0.5f);
}

TEST(AxisSliders, KnobFollowsTheValue) {
    UiScene ui;
    AxisSlider& s = MakeSlider(ui, "Arm", {400, 300}, {400, 80}, AxisDirection::Horizontal);
    Object& knob = ui.Box("Knob", {200, 40}, {40, 40}, &s.GetObject());
    s.handle = Ref<Object>(&knob);
    ui.events.PointerDown(0, {500, 300});
    EXPECT_FLOAT_EQ(knob.GetComponent<RectTransform>()->anchoredPosition.x, 300.0f);
    ui.events.PointerUp(0, {500, 300});
    EXPECT_FLOAT_EQ(knob.GetComponent<RectTransform>()->anchoredPosition.x, 200.0f);
}

TEST(AxisStickAndButtons, StickStaysInTheCircleButtonsHoldWhilePressed) {
    UiScene ui;
    Object& so = ui.Box("Stick", {300, 300}, {200, 200});
    so.SetActive(false);  // fields first, as a scene file sets them before the component wakes
    auto* stick = so.AddComponent<AxisStick>();
    stick->horizontalAxisName = "Horizontal";
    stick->verticalAxisName = "Vertical";
    so.SetActive(true);
    ui.events.PointerDown(0, {300, 300});
    ui.events.PointerMove(0, {500, 500});  // far up-right: 45 degrees, length 1
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.70710678f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.70710678f, 1e-5f);
    ui.events.PointerMove(0, {350, 300});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    ui.events.PointerUp(0, {350, 300});
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    Object& reverse = ui.Box("Reverse", {1000, 300}, {100, 100});
    Object& horn = ui.Box("Horn", {1400, 300}, {100, 100});
    reverse.SetActive(false);
    horn.SetActive(false);
    auto* ab = reverse.AddComponent<AxisButton>();
    ab->axisName = "Throttle";
    ab->axisValue = -1.0f;
    horn.AddComponent<VirtualButton>()->buttonName = "Horn";
    reverse.SetActive(true);
    horn.SetActive(true);

    ui.events.PointerDown(1, {1000, 300});
    ui.events.PointerDown(2, {1010, 310});  // a second finger on the same button
    ui.events.PointerDown(3, {1400, 300});
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), -1.0f);
    EXPECT_TRUE(Input::GetButtonDown("Horn"));
    ui.events.PointerUp(1, {1000, 300});
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), -1.0f);
    ui.events.PointerUp(2, {1600, 900});  // lifted anywhere: the button still lets go
    ui.events.PointerUp(3, {1400, 300});
    EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.0f);
    ui.Frame();
    EXPECT_FALSE(Input::GetButton("Horn"));
}

TEST(AxisStickAndButtons, MissingAxisNameIsReported) {
    LogCapture log;
    UiScene ui;
    ui.Box("Nameless", {300, 300}, {100, 100}).AddComponent<AxisSlider>();
    EXPECT_TRUE(log.Contains("AxisSlider on 'Nameless': axisName is empty"));
    ui.events.PointerDown(0, {350, 300});  // harmless
    ui.events.PointerUp(0, {350, 300});
}

TEST(SteeringWheelDrag, TurningAroundTheCentreGivesAngleOverMaximum) {
    UiScene ui;
    Object& wo = ui.Box("Wheel", {960, 540}, {400, 400});
    wo.SetActive(false);
    auto* wheel = wo.AddComponent<SteeringWheel>();
    wheel->axisName = "Steer";
    wheel->wheelReleasedSpeed = 100.0f;  // degrees per second
    wo.SetActive(true);

    // From the right-hand edge round clockwise: a quarter, a half, past the 200 degree stop, then a
    // quarter back.
    ui.events.PointerDown(0, {1160, 540});
    struct Step {
        Vec2 to;
        float angle;
    };
    const Step steps[] = {{{960, 340}, 90}, {{760, 540}, 180}, {{960, 740}, 200}, {{760, 540}, 110}};
    for (const Step& s : steps) {
        ui.events.PointerMove(0, s.to);
        EXPECT_NEAR(wheel->Angle(), s.angle, 1e-3f) << s.to.x << "," << s.to.y;
        EXPECT_NEAR(wheel->GetClampedValue(), s.angle / 200.0f, 1e-5f);
    }
    EXPECT_NEAR(Input::GetAxis("Steer"), 0.55f, 1e-5f);
    EXPECT_NEAR(wo.transform().localEulerAngles().z, 250.0f, 1e-2f);  // turned clockwise by 110

    // A finger near the centre does not spin it.
    ui.events.PointerMove(0, {965, 545});
    ui.events.PointerMove(0, {955, 535});
    EXPECT_NEAR(wheel->Angle(), 110.0f, 1e-3f);

    // Let go: back toward straight ahead at 100 degrees per second.
    ui.events.PointerUp(0, {955, 535});
    ui.Frame(0.5f);
    EXPECT_NEAR(wheel->Angle(), 60.0f, 1e-3f);
    ui.Frame(1.0f);
    EXPECT_EQ(wheel->Angle(), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), 0.0f);

    // Anticlockwise is left.
    ui.events.PointerDown(0, {1160, 540});
    ui.events.PointerMove(0, {960, 740});
    EXPECT_NEAR(wheel->GetClampedValue(), -0.45f, 1e-5f);
}

}  // namespace
