// The on-screen controls as the keys see them: their labels name the keys bound in the input map, the
// slider knobs and the wheel move with the keys that drive their axes, a HUD button is held while its
// key is, and a pedal is drawn pressed while its keys drive.
#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputMap.hpp"
#include "engine/ui/AxisSlider.hpp"
#include "engine/ui/InputPress.hpp"
#include "engine/ui/KeyHint.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/SteeringWheel.hpp"
#include "engine/ui/Text.hpp"

namespace slipway::ui {
namespace {

using test::UiScene;

struct KeyScene : UiScene {
    KeyScene() {
        InputMap map;
        AxisBinding hoist;
        hoist.name = "CraneHoist";
        hoist.positive = {Key::Z};
        hoist.negative = {Key::X};
        map.AddAxis(hoist);
        AxisBinding steer;
        steer.name = "Horizontal";
        steer.positive = {Key::D, Key::Right};
        steer.negative = {Key::A, Key::Left};
        map.AddAxis(steer);
        AxisBinding mouseOnly;
        mouseOnly.name = "Mouse X";
        mouseOnly.mouse = MouseAxis::X;
        map.AddAxis(mouseOnly);
        map.AddButton({"Jump", {Key::Space}, {}});
        map.AddButton({"Fire1", {Key::Mouse0, Key::LeftControl}, {}});
        Input::Current().SetMap(std::move(map));
    }
    struct Setup {
        std::string axisName, buttonName;
        KeyHintPart part = KeyHintPart::Both;
    };
    std::string Hint(Object& parent, const Setup& setup) {
        Object& o = Box("Hint", {0, 0}, {100, 40}, &parent);
        o.AddComponent<Text>();
        auto* h = o.AddComponent<KeyHint>();
        h->axisName = setup.axisName;
        h->buttonName = setup.buttonName;
        h->part = setup.part;
        h->OnEnable();
        return o.GetComponent<Text>()->text;
    }
    void Hold(Key k, bool down) {
        Frame(1.0f / 60.0f, [=](InputState& s) { s.OnKey(k, down); });
    }
};

TEST(KeyControls, HintsNameTheBoundKeys) {
    KeyScene ui;
    Object& slider = ui.Panel("Hoist", {300, 300}, {100, 250});
    slider.AddComponent<AxisSlider>()->axisName = "CraneHoist";
    slider.GetComponent<AxisSlider>()->direction = AxisDirection::Vertical;
    Object& wheel = ui.Panel("Wheel", {800, 300}, {280, 280});
    wheel.AddComponent<SteeringWheel>()->axisName = "Horizontal";
    Object& plain = ui.Box("Plain", {1200, 300}, {100, 100});

    EXPECT_EQ(ui.Hint(slider, {}), "Z/X") << "a vertical slider reads from its top end";
    EXPECT_EQ(ui.Hint(wheel, {}), "A/D") << "the wheel reads from the left";
    EXPECT_EQ(ui.Hint(plain, {"Horizontal", "", KeyHintPart::Positive}), "D");
    EXPECT_EQ(ui.Hint(plain, {"", "Jump"}), "Space");
    EXPECT_EQ(ui.Hint(plain, {"", "Fire1"}), "Ctrl") << "mouse buttons are left out, long names shortened";
    EXPECT_EQ(ui.Hint(plain, {"Mouse X", ""}), "") << "no key bound: no label";
    EXPECT_EQ(ui.Hint(plain, {"NoSuchAxis", ""}), "");
}

TEST(KeyControls, WrittenTextsNameTheKeysAsTheLabelsDo) {
    KeyScene ui;
    struct Case {
        const char* text;
        const char* shown;
        std::vector<std::string> unknown;
    };
    const Case cases[] = {
        {"hold WELD ({Fire1})", "hold WELD (Ctrl)", {}},
        {"HOIST ({CraneHoist}) or {CraneHoist-}", "HOIST (Z/X) or X", {}},
        {"steer {Horizontal-+}, {Horizontal}, {Horizontal+}", "steer A/D, D/A, D", {}},
        {"look {Mouse X}", "look no key", {}},
        {"{Jump}{Jump}", "SpaceSpace", {}},
        {"{Nope} and {Jump-}", "Nope and Jump", {"Nope", "Jump"}},  // a button has no ends
        {"no braces, {unclosed", "no braces, {unclosed", {}},
        {"{}", "", {""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> unknown;
        EXPECT_EQ(KeyHint::Expand(c.text, &unknown), c.shown) << c.text;
        EXPECT_EQ(unknown, c.unknown) << c.text;
    }
    // The player's keys, not the content's: the same text follows a new map.
    const int64_t before = Input::Current().MapRevision();
    InputMap remapped;
    remapped.AddButton({"Fire1", {Key::B}, {}});
    Input::Current().SetMap(std::move(remapped));
    EXPECT_NE(Input::Current().MapRevision(), before) << "a text made from the old map can tell";
    EXPECT_EQ(KeyHint::Expand("hold WELD ({Fire1})"), "hold WELD (B)");
}

TEST(KeyControls, TheKnobAndTheWheelFollowTheKeysThatDriveTheirAxes) {
    KeyScene ui;
    Object& slider = ui.Panel("Hoist", {300, 300}, {100, 250});
    auto* s = slider.AddComponent<AxisSlider>();
    s->axisName = "CraneHoist";
    s->direction = AxisDirection::Vertical;
    Object& knob = ui.Panel("Knob", {50, 125}, {110, 56}, &slider);
    knob.GetComponent<RectTransform>()->SetAnchoredRect({0.5f, 0.5f}, {0, 0}, {110, 56});
    s->handle = Ref<Object>(&knob);
    Object& wheelObject = ui.Panel("Wheel", {800, 300}, {280, 280});
    auto* wheel = wheelObject.AddComponent<SteeringWheel>();
    wheel->axisName = "Horizontal";
    ui.Frame();

    ui.Hold(Key::Z, true);
    ui.Frame();
    const auto up = RectTransform::CanvasRectOf(knob);
    const auto track = RectTransform::CanvasRectOf(slider);
    ASSERT_TRUE(up && track);
    EXPECT_NEAR(up->max.y, track->max.y, 0.5f) << "Z puts the knob at the top of its track, not past it";
    ui.Hold(Key::Z, false);
    ui.Hold(Key::X, true);
    ui.Frame();
    EXPECT_NEAR(RectTransform::CanvasRectOf(knob)->min.y, track->min.y, 0.5f) << "X at the bottom end";
    ui.Hold(Key::X, false);
    ui.Frame();
    EXPECT_NEAR(RectTransform::CanvasRectOf(knob)->Center().y, track->Center().y, 0.5f)
        << "back in the middle";

    ui.Hold(Key::D, true);
    ui.Frame();
    EXPECT_NEAR(math::Fold180(math::ToEuler(wheelObject.transform().localRotation()).z),
                math::Fold180(-wheel->maximumSteeringAngle), 0.5f)
        << "D turns the wheel full right on screen";
    EXPECT_EQ(wheel->Angle(), 0.0f) << "the finger's angle is untouched";
    ui.Hold(Key::D, false);
    ui.Frame();
    EXPECT_NEAR(math::Fold180(math::ToEuler(wheelObject.transform().localRotation()).z), 0.0f, 0.5f);
}

TEST(KeyControls, AButtonIsHeldWhileItsKeyIsAndAPedalShowsItsKeys) {
    KeyScene ui;
    Object& weld = ui.Panel("Weld", {300, 300}, {200, 200});
    auto* events = weld.AddComponent<PointerEvents>();
    std::vector<std::string> heard;
    events->onPointerDown.AddListener([&] { heard.push_back("down"); });
    events->onPointerUp.AddListener([&] { heard.push_back("up"); });
    events->onPointerClick.AddListener([&] { heard.push_back("click"); });
    auto* press = weld.AddComponent<InputPress>();
    press->buttonName = "Fire1";
    Object& pedal = ui.Panel("Brake", {900, 300}, {160, 160});
    auto* echo = pedal.AddComponent<InputEcho>();
    echo->buttonName = "Jump";
    ui.Frame();

    ui.Hold(Key::LeftControl, true);
    ui.Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"down"})) << "held, not yet let go";
    EXPECT_LT(weld.transform().localScale().x, 1.0f) << "drawn pressed in";
    ui.Hold(Key::LeftControl, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(weld.transform().localScale().x, 1.0f);

    ui.Hold(Key::Space, true);
    EXPECT_TRUE(echo->IsEchoing());
    EXPECT_LT(pedal.transform().localScale().x, 1.0f);
    ui.Hold(Key::Space, false);
    EXPECT_FALSE(echo->IsEchoing());
    EXPECT_EQ(pedal.transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace slipway::ui
