// Keyboard and gamepad navigation: which control a direction picks (by geometry, as a table), the
// reading order Tab follows, which controls are passed by, and the focus a closed dialog gives back.
#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/input/InputMap.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/NavigationScope.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/UiNavigator.hpp"

namespace slipway::ui {
namespace {

using test::UiScene;

UiRect At(float x, float y, float w = 100, float h = 60) {
    return {{x - w / 2, y - h / 2}, {x + w / 2, y + h / 2}};
}

TEST(UiNavigator, PicksTheNearestControlInADirection) {
    struct Case {
        const char* name;
        UiRect from;
        NavDirection direction;
        std::vector<UiRect> candidates;
        int expected;
    };
    const Case cases[] = {
        {"a row: right", At(500, 500), NavDirection::Right, {At(300, 500), At(700, 500), At(900, 500)}, 1},
        {"a row: left", At(500, 500), NavDirection::Left, {At(300, 500), At(700, 500), At(100, 500)}, 0},
        {"a row: nothing above", At(500, 500), NavDirection::Up, {At(300, 500), At(700, 500)}, -1},
        {"a column: down to the next, not the one after",
         At(500, 800),
         NavDirection::Down,
         {At(500, 400), At(500, 600), At(500, 1000)},
         1},
        {"a grid: down stays in the column",
         At(300, 700),
         NavDirection::Down,
         {At(600, 300), At(300, 300)},
         1},
        {"aligned and far beats near and off to the side",
         At(200, 500),
         NavDirection::Right,
         {At(450, 750), At(900, 500)},
         1},
        {"off to the side is still reached when nothing is aligned",
         At(200, 500),
         NavDirection::Right,
         {At(450, 750), At(100, 500)},
         0},
        {"behind never counts", At(500, 500), NavDirection::Right, {At(499, 200), At(200, 500)}, -1},
        {"a wide button below two narrow ones: the one above the middle is nearer",
         At(500, 300, 600, 100),
         NavDirection::Up,
         {At(250, 600), At(560, 600)},
         1},
        {"a dialog's two buttons side by side under its message",
         At(720, 300, 380, 110),
         NavDirection::Left,
         {At(1200, 300, 380, 110), At(960, 600, 1000, 60)},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UiNavigator::PickInDirection(c.from, c.direction, c.candidates), c.expected);
    }
}

TEST(UiNavigator, TabFollowsReadingOrderRowByRow) {
    // Two rows whose buttons sit a little higher and lower, then one at the bottom; listed out of order.
    const std::vector<UiRect> rects = {At(700, 300), At(300, 805), At(500, 795),
                                       At(900, 800), At(100, 500), At(600, 510)};
    EXPECT_EQ(UiNavigator::ReadingOrder(rects), (std::vector<int>{1, 2, 3, 4, 5, 0}));
}

struct NavScene : UiScene {
    NavScene() {
        navigator = &UiNavigator::For(world);  // the canvas has added it
        InputMap map;
        map.AddButton({"Submit", {Key::Return}, {GamepadButton::A}});
        map.AddButton({"Cancel", {Key::Escape}, {GamepadButton::B}});
        map.AddButton({"NavigateUp", {Key::Up}, {GamepadButton::DpadUp}});
        map.AddButton({"NavigateDown", {Key::Down}, {GamepadButton::DpadDown}});
        map.AddButton({"NavigateLeft", {Key::Left}, {GamepadButton::DpadLeft}});
        map.AddButton({"NavigateRight", {Key::Right}, {GamepadButton::DpadRight}});
        Input::Current().SetMap(std::move(map));
    }
    Button& ButtonAt(const std::string& name, Vec2 centre, Object* parent = nullptr) {
        Object& o = Panel(name, centre, {300, 110}, parent);
        auto* b = o.AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return *b;
    }
    void Key(slipway::Key k) {
        Frame(1.0f / 60.0f, [k](InputState& s) { s.OnKey(k, true); });
        Frame(1.0f / 60.0f, [k](InputState& s) { s.OnKey(k, false); });
    }
    std::string Focused() const {
        const Object* f = navigator->Focused();
        return f ? f->name() : "<none>";
    }
    UiNavigator* navigator = nullptr;
    std::vector<std::string> clicks;
};

TEST(UiNavigator, SkipsHiddenDisabledAndPassedByControlsAndPressesWithSubmit) {
    NavScene ui;
    ui.ButtonAt("Play", {960, 700});
    Button& hidden = ui.ButtonAt("Hidden", {960, 580});
    Button& disabled = ui.ButtonAt("Disabled", {960, 460});
    Button& passed = ui.ButtonAt("Card", {960, 340});
    ui.ButtonAt("Exit", {960, 220});
    hidden.GetObject().SetActive(false);
    disabled.SetInteractable(false);
    passed.navigable = false;
    ui.Frame();
    EXPECT_EQ(ui.Focused(), "Play") << "a canvas without a scope is one; its top-left control comes first";
    ui.Key(Key::Down);
    EXPECT_EQ(ui.Focused(), "Exit");
    ui.Key(Key::Return);
    EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Exit"}));
    // The focused control going away hands the focus to the nearest one.
    ui.Key(Key::Up);
    EXPECT_EQ(ui.Focused(), "Play");
    hidden.GetObject().SetActive(true);
    ui.Frame();
    ui.Key(Key::Down);
    EXPECT_EQ(ui.Focused(), "Hidden");
    hidden.GetObject().SetActive(false);
    ui.Frame();
    EXPECT_EQ(ui.Focused(), "Play");
}

TEST(UiNavigator, ADialogTakesTheFocusAndGivesItBackWhenItCloses) {
    NavScene ui;
    Object& screen = ui.Box("Screen", {960, 540}, {1920, 1080});
    auto* scope = screen.AddComponent<NavigationScope>();
    ui.ButtonAt("Play", {960, 700}, &screen);
    Button& settings = ui.ButtonAt("Settings", {960, 500}, &screen);
    scope->firstSelected = Ref<Object>(screen.Find("Play"));
    Object& dialog = ui.Panel("Dialog", {960, 540}, {1200, 700});
    auto* dialogScope = dialog.AddComponent<NavigationScope>();
    Button& ok = ui.ButtonAt("Ok", {760, 400}, &dialog);
    Button& close = ui.ButtonAt("Close", {1160, 400}, &dialog);
    dialogScope->cancelButton = Ref<Object>(&close.GetObject());
    close.onClick.AddListener([&] { dialog.SetActive(false); });
    settings.onClick.AddListener([&] { dialog.SetActive(true); });
    dialog.SetActive(false);
    ui.Frame();
    EXPECT_EQ(ui.Focused(), "Play");
    ui.Key(Key::Down);
    ui.Key(Key::Return);
    ui.Frame();
    EXPECT_EQ(ui.navigator->TopScopeObject(), &dialog);
    EXPECT_EQ(ui.Focused(), "Ok") << "the dialog's own controls only";
    ui.Key(Key::Up);
    EXPECT_EQ(ui.Focused(), "Ok") << "the screen below is out of reach";
    ui.Key(Key::Right);
    EXPECT_EQ(ui.Focused(), "Close");
    ui.Key(Key::Escape);
    ui.Frame();
    EXPECT_FALSE(dialog.activeInHierarchy()) << "Cancel pressed the dialog's cancel button";
    EXPECT_EQ(ui.Focused(), "Settings") << "the focus is back on what opened the dialog";
    (void)ok;
}

TEST(UiNavigator, ArrowsMoveAFocusedSliderAndAShortcutTakesADirectionOver) {
    NavScene ui;
    Object& screen = ui.Box("Screen", {960, 540}, {1920, 1080});
    auto* scope = screen.AddComponent<NavigationScope>();
    Object& volume = ui.Panel("Volume", {960, 700}, {520, 60}, &screen);
    auto* slider = volume.AddComponent<Slider>();
    slider->SetValueWithoutNotify(0.5f);
    Button& next = ui.ButtonAt("Next", {1700, 300}, &screen);
    ui.ButtonAt("Start", {960, 300}, &screen);
    scope->shortcuts.push_back({"NavigateRight", Ref<Object>(&next.GetObject())});
    ui.Frame();
    ASSERT_EQ(ui.Focused(), "Volume");
    ui.Key(Key::Left);
    EXPECT_NEAR(slider->value(), 0.4f, 1e-5f);
    ui.Key(Key::Return);
    EXPECT_NEAR(slider->value(), 0.4f, 1e-5f) << "Enter does not jump the slider to its middle";
    ui.Key(Key::Down);
    EXPECT_EQ(ui.Focused(), "Start");
    ui.Key(Key::Right);
    EXPECT_EQ(ui.Focused(), "Start") << "right is the shortcut's, not a move";
    EXPECT_EQ(ui.clicks, (std::vector<std::string>{"Next"}));
}

TEST(UiNavigator, TheMouseHidesTheFocusAndTheNextKeyShowsItWithoutMoving) {
    NavScene ui;
    ui.ButtonAt("Play", {960, 700});
    ui.ButtonAt("Exit", {960, 300});
    ui.Frame();
    EXPECT_NE(ui.navigator->FocusToDraw(), nullptr);
    ui.Frame(1.0f / 60.0f, [](InputState& s) { s.OnMouseMove({10, 10}); });
    ui.Frame(1.0f / 60.0f, [](InputState& s) { s.OnMouseMove({20, 10}); });
    EXPECT_EQ(ui.navigator->FocusToDraw(), nullptr);
    ui.Key(Key::Down);
    EXPECT_EQ(ui.Focused(), "Play") << "the first key shows where the focus is";
    EXPECT_NE(ui.navigator->FocusToDraw(), nullptr);
    ui.Key(Key::Down);
    EXPECT_EQ(ui.Focused(), "Exit");
}

}  // namespace
}  // namespace slipway::ui
