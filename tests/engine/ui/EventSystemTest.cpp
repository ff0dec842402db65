// Hit testing order, press/release/click dispatch to buttons and pointer events, the Click helper and
// scripted pointer targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/PointerEvents.hpp"
#include "engine/ui/Text.hpp"

using namespace slipway;
using namespace slipway::ui;
using slipway::ui::test::UiScene;

namespace {

TEST(HitTest, TopMostActiveTargetWins) {
    UiScene ui;
    Object& back = ui.Panel("Back", {500, 500}, {400, 400});
    ui.Panel("BackChild", {30, 200}, {40, 40}, &back);    // at canvas (330, 500)
    ui.Panel("BackCorner", {380, 200}, {40, 40}, &back);  // at (680, 500): under Front
    ui.Panel("Front", {700, 500}, {400, 400});
    ui.Panel("Under", {1500, 500}, {200, 200});
    ui.Panel("Hidden", {1500, 500}, {200, 200}).SetActive(false);
    ui.Panel("Under2", {1500, 800}, {200, 200});
    ui.Panel("Ghost", {1500, 800}, {200, 200}).GetComponent<Image>()->raycastTarget = false;
    ui.Panel("Floor", {1200, 200}, {100, 100});
    Object& glass = ui.Panel("GlassGroup", {1200, 200}, {100, 100});
    glass.AddComponent<CanvasGroup>()->blocksRaycasts = false;
    ui.Panel("Glass", {50, 50}, {100, 100}, &glass);
    ui.Box("BareBox", {100, 100}, {50, 50});  // no graphic, no handler: never hit
    ui.Panel("Low", {300, 950}, {100, 100});
    // A second canvas, enabled later (so on top at equal order) but sorted below the first.
    ui.canvas.sortingOrder = 2;
    Object& overlay = ui.world.CreateObject("Overlay");
    Canvas* overlayCanvas = overlay.AddComponent<Canvas>();
    overlayCanvas->sortingOrder = 1;
    ui.Panel("OverlayBox", {300, 950}, {100, 100}, &overlay);

    struct Case {
        Vec2 at;
        const char* want;
    };
    const Case cases[] = {
        {{400, 500}, "Back"},   {{330, 500}, "BackChild"}, {{650, 500}, "Front"},  {{680, 500}, "Front"},
        {{1500, 500}, "Under"}, {{1500, 800}, "Under2"},   {{1200, 200}, "Floor"}, {{100, 100}, ""},
        {{300, 950}, "Low"},    {{1000, 1000}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ui.HitName(c.at), c.want) << "at " << c.at.x << ", " << c.at.y;

    overlayCanvas->sortingOrder = 3;
    EXPECT_EQ(ui.HitName({300, 950}), "OverlayBox");
    overlay.SetActive(false);
    EXPECT_EQ(ui.HitName({300, 950}), "Low");
}

// The listener holds a raw pointer to this object, so a Clicks must stay alive at the same address
// for as long as its button may still fire.
struct Clicks {
    int count = 0;
    void Hook(Button& b) {
        b.onClick.AddListener([this] { ++count; });
    }
};

// A click needs the press to start on the button and the release to end on it. What happens
// between does not matter, so leaving and returning still counts as one click.
TEST(ButtonPress, ClickFiresOnceOnlyForAPressReleasedOverAnInteractableButton) {
    enum class Setup { Plain, NotInteractable, GroupNotInteractable };
    struct Step {
        char what;  // 'd' down, 'm' move, 'u' up
        Vec2 at;
    };
    struct Case {
        const char* what;
        Setup setup;
        std::vector<Step> steps;
        int clicks;
    };
    // The button covers x 300 to 500 and y 250 to 350. The label's centre is (300 + 40, 250 + 50)
    // = (340, 300), so a tap there lands over the Text child and must still click the Button on
    // its parent. The third point is well outside.
    const Vec2 in{400, 300}, label{340, 300}, out{900, 300};
    const std::vector<Case> cases = {
        {"tap", Setup::Plain, {{'d', in}, {'u', in}}, 1},
        {"tap on the label", Setup::Plain, {{'d', label}, {'u', label}}, 1},
        {"released outside", Setup::Plain, {{'d', in}, {'m', out}, {'u', out}}, 0},
        {"pressed outside", Setup::Plain, {{'d', out}, {'m', in}, {'u', in}}, 0},
        {"out and back in", Setup::Plain, {{'d', in}, {'m', out}, {'m', in}, {'u', in}}, 1},
        {"up without a move, elsewhere", Setup::Plain, {{'d', in}, {'u', out}}, 0},
        {"not interactable", Setup::NotInteractable, {{'d', in}, {'u', in}}, 0},
        {"group not interactable", Setup::GroupNotInteractable, {{'d', in}, {'u', in}}, 0},
    };
    // Each case gets a new scene, so no press, hover or listener carries over from the case
    // before.
    for (const Case& c : cases) {
        UiScene ui;
        Object& panel = ui.Box("Panel", {960, 540}, {1920, 1080});
        Object& b = ui.Panel("Play", {400, 300}, {200, 100}, &panel);
        ui.Box("Label", {40, 50}, {60, 40}, &b).AddComponent<Text>()->text = "PLAY";
        auto* button = b.AddComponent<Button>();
        if (c.setup == Setup::NotInteractable) button->interactable = false;
        // The group sits on the parent panel and the button's own interactable stays true, so this
        // case covers a block inherited from an ancestor.
        if (c.setup == Setup::GroupNotInteractable) panel.AddComponent<CanvasGroup>()->interactable = false;
        Clicks clicks;
        clicks.Hook(*button);
        for (const Step& s : c.steps) {
            // Pointer id 3 is used for every step, since a release is matched to its press by id.
            if (s.what == 'd') ui.events.PointerDown(3, s.at);
            if (s.what == 'm') ui.events.PointerMove(3, s.at);
            if (s.what == 'u') ui.events.PointerUp(3, s.at);
        }
        EXPECT_EQ(clicks.count, c.clicks) << c.what;
        // A press that ends without a click must still be released; otherwise the pointer would
        // stay counted as down.
        EXPECT_EQ(ui.events.PressedPointerCount(), 0) << c.what;
    }
}

// Pointer 9 only hovers while pointer 1 presses, so the test shows how the two combine: Pressed
// takes precedence over Highlighted while both are on the button.
TEST(ButtonPress, PressedAndHoverStatesFollowThePointer) {
    UiScene ui;
    Object& b = ui.Panel("Play", {400, 300}, {200, 100});
    auto* button = b.AddComponent<Button>();
    EXPECT_EQ(button->CurrentState(), SelectionState::Normal);
    ui.events.PointerMove(9, {410, 300});  // a mouse hovering
    EXPECT_EQ(button->CurrentState(), SelectionState::Highlighted);
    EXPECT_EQ(button->CurrentTint(), button->colors.highlightedColor);
    ui.events.PointerDown(1, {400, 300});
    EXPECT_EQ(button->CurrentState(), SelectionState::Pressed);
    ui.events.PointerMove(1, {900, 300});  // held, dragged off: not shown pressed
    EXPECT_FALSE(button->IsPressed());
    // The press survived the drag outside: coming back shows the button pressed again without a
    // second PointerDown.
    ui.events.PointerMove(1, {400, 300});
    EXPECT_TRUE(button->IsPressed());
    ui.events.PointerUp(1, {400, 300});
    // Pointer 9 never went down, yet its PointerUp ends the hover. Without this call the button
    // would still have a pointer over it and could not be expected to read Normal.
    ui.events.PointerUp(9, {410, 300});  // the mouse leaves
    EXPECT_EQ(button->CurrentState(), SelectionState::Normal);
    // No pointer event follows this change, so CurrentState must take interactable into account
    // when it is asked.
    button->interactable = false;
    EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
}

TEST(ButtonPress, TheMouseHoversAndClicksThroughTheInputLayer) {
    UiScene ui;
    Object& b = ui.Panel("Play", {400, 300}, {200, 100});
    auto* button = b.AddComponent<Button>();
    Clicks clicks;
    clicks.Hook(*button);
    const float dt = 1.0f / 60.0f;
    ui.Frame(dt, [](InputState& in) {
        in.OnMouseMove({0, 0});
        in.OnMouseMove({410, 290});
    });
    EXPECT_TRUE(button->IsHovered());
    // The button event carries no position; the press lands where the last mouse move left the
    // pointer, at (410, 290), inside the button.
    ui.Frame(dt, [](InputState& in) { in.OnMouseButton(0, true); });
    EXPECT_TRUE(button->IsPressed());
    ui.Frame(dt, [](InputState& in) { in.OnMouseButton(0, false); });
    EXPECT_EQ(clicks.count, 1);
    // Moving away after the release ends the hover and must not add a second click.
    ui.Frame(dt, [](InputState& in) { in.OnMouseMove({1000, 900}); });
    EXPECT_FALSE(button->IsHovered());
    EXPECT_EQ(clicks.count, 1);
}

TEST(ButtonPress, HidingTheButtonMidPressEndsThePressSilently) {
    UiScene ui;
    Object& b = ui.Panel("Play", {400, 300}, {200, 100});
    Clicks clicks;
    clicks.Hook(*b.AddComponent<Button>());
    ui.events.PointerDown(0, {400, 300});
    b.SetActive(false);
    // A frame has to run while the button is hidden, so that the event system can notice and drop
    // the press. The button is then shown again before the release, which makes a count of 0 mean
    // that the press ended, not that the target was missing at release.
    ui.Frame();
    b.SetActive(true);
    ui.events.PointerUp(0, {400, 300});
    EXPECT_EQ(clicks.count, 0);
}

// A pedal must never stay stuck down, so the up event fires even when the finger is released
// elsewhere. The click is added only for a release over the object, and it comes after up.
TEST(PointerEventsTrigger, DownAndUpAlwaysPairClickOnlyOverIt) {
    struct Case {
        Vec2 release;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {{400, 300}, {"down", "up", "click"}},
        {{1400, 300}, {"down", "up"}},
    };
    for (const Case& c : cases) {
        UiScene ui;
        Object& pedal = ui.Panel("Accelerator", {400, 300}, {200, 200});
        auto* pe = pedal.AddComponent<PointerEvents>();
        std::vector<std::string> got;
        pe->onPointerDown.AddListener([&] { got.push_back("down"); });
        pe->onPointerUp.AddListener([&] { got.push_back("up"); });
        pe->onPointerClick.AddListener([&] { got.push_back("click"); });
        ui.events.PointerDown(0, {420, 310});
        // Checked before the release: down is sent at once, not held back until the gesture is
        // complete.
        EXPECT_EQ(got, std::vector<std::string>{"down"});
        ui.events.PointerMove(0, c.release);
        ui.events.PointerUp(0, c.release);
        EXPECT_EQ(got, c.want);
    }
}

TEST(PointerEventsTrigger, TwoFingersOnTwoControlsAreIndependent) {
    UiScene ui;
    std::vector<std::string> got;
    for (const char* name : {"Gas", "Brake"}) {
        Object& o = ui.Panel(name, {name[0] == 'G' ? 1600.0f : 300.0f, 200}, {200, 200});
        auto* pe = o.AddComponent<PointerEvents>();
        // The name is captured as a pointer to a string literal, so it stays valid after the loop
        // variable is gone.
        pe->onPointerDown.AddListener([&got, name] { got.push_back(std::string(name) + " down"); });
        pe->onPointerUp.AddListener([&got, name] { got.push_back(std::string(name) + " up"); });
    }
    ui.events.PointerDown(0, {1600, 200});
    ui.events.PointerDown(1, {300, 200});
    // Both fingers are down here. Each release must reach only the control pressed by the same
    // pointer id, leaving Brake held when Gas goes up.
    ui.events.PointerUp(0, {1600, 200});
    ui.events.PointerUp(1, {300, 200});
    EXPECT_EQ(got, (std::vector<std::string>{"Gas down", "Brake down", "Gas up", "Brake up"}));
}

TEST(ClickHelper, PressesTheRealButtonAndSaysWhenItCannot) {
    UiScene ui;
    Object& screen = ui.Box("Menu", {960, 540}, {1920, 1080});
    Object& play = ui.Panel("Play", {400, 300}, {200, 100}, &screen);
    Clicks playClicks;
    playClicks.Hook(*play.AddComponent<Button>());
    Object& quit = ui.Panel("Quit", {1400, 300}, {200, 100}, &screen);
    Clicks quitClicks;
    quitClicks.Hook(*quit.AddComponent<Button>());
    // Popup spans x 1200 to 1600 and so hides all of Quit (1300 to 1500). It has no Button, but
    // its graphic alone is enough to block the click.
    Object& cover = ui.Panel("Popup", {1400, 300}, {400, 400}, &screen);
    cover.SetActive(false);

    EXPECT_TRUE(ui.events.Click(play));
    EXPECT_EQ(playClicks.count, 1);

    LogCapture log;
    cover.SetActive(true);
    // Click goes through the hit test instead of firing onClick directly, so a covered button
    // refuses just as it would for a player.
    EXPECT_FALSE(ui.events.Click(quit));
    EXPECT_EQ(quitClicks.count, 0);
    EXPECT_TRUE(log.Contains("'Quit' is covered at (1400, 300) by 'Popup'"));

    // Only the ancestor is switched off; Play's own active flag is untouched, and Click must still
    // refuse it.
    screen.SetActive(false);
    EXPECT_FALSE(ui.events.Click(play));
    EXPECT_TRUE(log.Contains("'Play' is not shown on a canvas"));
    EXPECT_EQ(playClicks.count, 1);
    EXPECT_EQ(ui.events.PressedPointerCount(), 0);
}

TEST(ClickHelper, ScriptedPointerTargetsResolveToScreenPositions) {
    UiScene ui({960, 540});                          // half size: screen positions are half the canvas ones
    Object& other = ui.world.CreateObject("Pause");  // a 3D object of the same name, found first by the world
    Object& hudCanvas = ui.world.CreateObject("HudCanvas");
    hudCanvas.AddComponent<Canvas>();
    Object& hud = ui.Box("HUD", {960, 540}, {1920, 1080}, &hudCanvas);
    Object& pause = ui.Panel("Pause", {1800, 1000}, {100, 100}, &hud);
    Clicks clicks;
    clicks.Hook(*pause.AddComponent<Button>());
    ASSERT_EQ(ui.world.FindObject("Pause"), &other);

    const auto byName = ui.events.FindScreenPosition("Pause");
    ASSERT_TRUE(byName.has_value());
    EXPECT_FLOAT_EQ(byName->x, 900);
    EXPECT_FLOAT_EQ(byName->y, 500);
    EXPECT_EQ(ui.events.FindScreenPosition("HudCanvas/HUD/Pause"), byName);
    EXPECT_FALSE(ui.events.FindScreenPosition("Nothing").has_value());

    // The input script finds the button through the event system and taps it as a touch.
    auto script = InputScript::Parse(R"({ "events": [
        { "frame": 0, "do": "pointerDown", "target": "Pause" },
        { "frame": 1, "do": "pointerUp" } ] })",
                                     "tap.json");
    ASSERT_TRUE(script.has_value());
    for (int f = 0; f < 3; ++f) ui.Frame(1.0f / 60.0f, [&](InputState& in) { script->Apply(ui.clock, in); });
    EXPECT_EQ(script->RuntimeErrors(), 0);
    EXPECT_EQ(clicks.count, 1);
}

}  // namespace
