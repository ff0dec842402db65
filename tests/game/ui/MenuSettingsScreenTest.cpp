// The settings screen on the real scenes: opened from the main menu and from the pause dialog (which
// stays paused and comes back), its choices stored in the player's preferences, press-to-bind with a
// swap, Escape (and the pad's Back button) cancelling a pending bind, reset per device, and the choices read
// again by a new launch.
#include <filesystem>

#include "MenuTestSupport.hpp"
#include "engine/app/PreferenceEffects.hpp"
#include "engine/input/InputBindings.hpp"
#include "engine/store/Preferences.hpp"
#include "engine/ui/AxisSlider.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/KeyHint.hpp"
#include "engine/ui/UiNavigator.hpp"
#include "engine/vehicles/CameraLook.hpp"
#include "game/ui/ControlsAppearance.hpp"
#include "game/ui/SettingsScreenController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::menutest;

namespace {

// Gamepad buttons pressed right after the frame's input begins, where a controller's events land.
struct PadFeed : WorldSystem {
    PadFeed() { order = -999; }
    void BeginFrame() override {
        for (GamepadButton b : pending) Input::Current().OnGamepadButton(b, true);
        pending.clear();
    }
    std::vector<GamepadButton> pending;
};

struct MenuSettingsScreenTest : MenuTest {
    std::string dir;
    std::unique_ptr<UserPreferences> prefs;

    void SetUp() override {
        char tmpl[] = "/tmp/slipway-settings-XXXXXX";
        dir = mkdtemp(tmpl);
        MenuTest::SetUp();
        Launch();
    }
    void TearDown() override {
        MenuTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // A new run reading the same preferences file, as the Application hands it over.
    void Launch() {
        NewLaunch();
        prefs = std::make_unique<UserPreferences>();
        Preferences::DeclareAll(*prefs);
        Preferences::Load(*prefs, dir + "/preferences.json");
        Preferences::For(world()).Use(prefs.get());
        PreferenceEffects::For(world());
    }
    void OpenFromMainMenu() {
        LoadScene(1);
        Frames(1);
        Click("Canvas/MainMenuScreen/SettingsButton");
        Frames(1);
        ASSERT_TRUE(Active(kScreen));
    }
    void Key(slipway::Key key) {
        keys->pending.emplace_back(key, true);
        Frames(1);
        keys->pending.emplace_back(key, false);
        Frames(1);
    }
    SettingsScreenController* Screen() { return Find(kScreen)->GetComponent<SettingsScreenController>(); }
    std::vector<std::string> Bound(const char* action, BindingDevice device = BindingDevice::Keyboard) {
        return InputBindings::Current(Input::Current().Map(), device).at(action);
    }
    static constexpr const char* kScreen = "Canvas/SettingsScreen";
    static constexpr const char* kPages = "Canvas/SettingsScreen/Panel/Pages/";
};

}  // namespace

TEST_F(MenuSettingsScreenTest, FromTheMainMenuChoicesAreStoredAndShownAndBackCloses) {
    OpenFromMainMenu();
    EXPECT_TRUE(Active(std::string(kPages) + "Sound/SoundSlider")) << "the sound page comes first";
    EXPECT_EQ(TextOf(std::string(kPages) + "Sound/SoundSlider/OnIndicator/Caption"), "ON");
    Click("Canvas/SettingsScreen/Panel/Tabs/GraphicsTab");
    EXPECT_FALSE(Active(std::string(kPages) + "Sound"));
    Click(std::string(kPages) + "Graphics/Quality/Value");
    Click(std::string(kPages) + "Graphics/Shadows/Value");
    Click(std::string(kPages) + "Graphics/AmbientOcclusion/Value");
    Click(std::string(kPages) + "Graphics/AmbientOcclusion/Value");
    Click(std::string(kPages) + "Graphics/FrameCap/Value");
    EXPECT_EQ(prefs->GetString(pref::kQuality), "low");
    EXPECT_EQ(prefs->GetString(pref::kShadows), "on");
    EXPECT_EQ(prefs->GetString(pref::kAmbientOcclusion), "off");
    EXPECT_EQ(TextOf(std::string(kPages) + "Graphics/AmbientOcclusion/Value/Caption"), "OFF");
    EXPECT_EQ(prefs->GetInt(pref::kFrameCap), 30);
    EXPECT_EQ(TextOf(std::string(kPages) + "Graphics/Quality/Value/Caption"), "LOW");
    EXPECT_EQ(TextOf(std::string(kPages) + "Graphics/FrameCap/Value/Caption"), "30 FPS");
    EXPECT_NE(TextOf(std::string(kPages) + "Graphics/Quality/Label").find("next start"), std::string::npos);
    Click("Canvas/SettingsScreen/Panel/Tabs/ControlsTab");
    Click(std::string(kPages) + "Controls/InvertY/Value");
    EXPECT_TRUE(prefs->GetBool(pref::kInvertCameraY));
    EXPECT_TRUE(CameraLook::For(world()).invertY) << "applied at once";
    PressBack();
    Frames(1);
    EXPECT_FALSE(Active(kScreen));
    EXPECT_TRUE(Active("Canvas/MainMenuScreen"));
}

TEST_F(MenuSettingsScreenTest, FromThePauseDialogTheGameStaysPausedAndCloseComesBack) {
    LoadScene(4);
    WireScreenActions(world());
    Frames(2);
    Click("Canvas/GameplayScreen/PauseButton");
    Frames(1);
    ASSERT_TRUE(Active("Canvas/PauseScreen"));
    Click("Canvas/PauseScreen/SettingsButton");
    Frames(1);
    EXPECT_TRUE(Active(kScreen));
    EXPECT_FALSE(Active("Canvas/PauseScreen"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The on-screen controls follow their size and opacity at once.
    Click("Canvas/SettingsScreen/Panel/Tabs/ControlsTab");
    Screen()->SetControlSize(1.25f);
    Screen()->SetControlOpacity(0.5f);
    auto* look = Find("Canvas/HUD")->GetComponent<ControlsAppearance>();
    ASSERT_NE(look, nullptr);
    ASSERT_FALSE(look->Panels.empty());
    for (const auto& panel : look->Panels) {
        ASSERT_TRUE(panel);
        EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.25f) << panel->name();
        EXPECT_FLOAT_EQ(ui::CanvasGroup::AlphaOf(*panel), 0.5f) << panel->name();
    }
    EXPECT_EQ(TextOf(std::string(kPages) + "Controls/ControlSize/Value"), "125 %");
    // A rebinding renames the keys on the controls' hints at once, hidden panels' too.
    Click("Canvas/SettingsScreen/Panel/Tabs/KeyboardTab");
    const auto& actions = Screen()->Actions();
    const auto turn = std::find_if(actions.begin(), actions.end(),
                                   [](const BindingAction& a) { return a.id == "CraneRotate+"; });
    ASSERT_NE(turn, actions.end());
    Screen()->BindNow(int(turn - actions.begin()), "K");
    int renamed = 0;
    for (ui::KeyHint* hint : Find("Canvas")->GetComponentsInChildren<ui::KeyHint>(true)) {
        const auto* slider =
            hint->GetObject().parent() ? hint->GetObject().parent()->GetComponent<ui::AxisSlider>() : nullptr;
        if (!slider || slider->axisName != "CraneRotate") continue;
        const auto* t = hint->GetObject().GetComponent<ui::Text>();
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->text.find('K'), std::string::npos) << t->text;
        ++renamed;
    }
    EXPECT_GT(renamed, 0) << "the crane panels carry a hint for the turn";
    Click("Canvas/SettingsScreen/Panel/CloseButton");
    Frames(1);
    EXPECT_FALSE(Active(kScreen));
    EXPECT_TRUE(Active("Canvas/PauseScreen")) << "back to the pause dialog, not the HUD";
    EXPECT_EQ(Time::timeScale(), 0.0f) << "still paused";
}

TEST_F(MenuSettingsScreenTest, PressToBindSwapsATakenKeyEscapeCancelsAndResetRestores) {
    OpenFromMainMenu();
    Click("Canvas/SettingsScreen/Panel/Tabs/KeyboardTab");
    const std::string row0 = std::string(kPages) + "Bindings/Rows/Row0";
    EXPECT_EQ(TextOf(row0 + "/Label"), "Steer right");
    EXPECT_EQ(TextOf(row0 + "/Binding/Caption"), "D, Right");

    Click(row0 + "/Binding");
    EXPECT_TRUE(Screen()->BindPending());
    EXPECT_EQ(TextOf(row0 + "/Binding/Caption"), "PRESS A KEY");
    Key(Key::W);  // W drove forward
    EXPECT_FALSE(Screen()->BindPending());
    EXPECT_EQ(Bound("Horizontal+"), (std::vector<std::string>{"W", "Right"}));
    EXPECT_EQ(Bound("Vertical+"), (std::vector<std::string>{"D", "Up"})) << "swapped";
    EXPECT_NE(Screen()->Status().find("Drive forward"), std::string::npos) << Screen()->Status();
    EXPECT_NE(Screen()->Status().find("swapped"), std::string::npos) << Screen()->Status();
    EXPECT_EQ(TextOf("Canvas/SettingsScreen/Panel/Status"), Screen()->Status());
    EXPECT_EQ(prefs->GetBindings(pref::kKeyboardBindings).size(), 2u);

    // Escape while a bind waits cancels it and leaves the screen open.
    Click(row0 + "/Binding");
    Key(Key::Escape);
    EXPECT_FALSE(Screen()->BindPending());
    EXPECT_TRUE(Active(kScreen));
    EXPECT_EQ(Bound("Horizontal+"), (std::vector<std::string>{"W", "Right"}));

    // The gamepad page binds buttons; its reset leaves the keyboard's choices alone.
    Click("Canvas/SettingsScreen/Panel/Tabs/GamepadTab");
    Click(row0 + "/Binding");
    world().AddSystem<PadFeed>().pending.push_back(GamepadButton::Y);
    Frames(1);
    EXPECT_EQ(Bound("Horizontal+", BindingDevice::Gamepad), (std::vector<std::string>{"y"}));
    Click(std::string(kPages) + "Bindings/ResetButton");
    EXPECT_EQ(Bound("Horizontal+", BindingDevice::Gamepad), (std::vector<std::string>{"leftx+"}));
    EXPECT_EQ(Bound("Horizontal+"), (std::vector<std::string>{"W", "Right"}));
    Click("Canvas/SettingsScreen/Panel/Tabs/KeyboardTab");
    Click(std::string(kPages) + "Bindings/ResetButton");
    EXPECT_EQ(Bound("Horizontal+"), (std::vector<std::string>{"D", "Right"}));
    EXPECT_TRUE(prefs->GetBindings(pref::kKeyboardBindings).empty());
}

TEST_F(MenuSettingsScreenTest, OnTheGamepadPageThePadsBackButtonCancelsUnlessBackIsBeingBound) {
    OpenFromMainMenu();
    Click("Canvas/SettingsScreen/Panel/Tabs/GamepadTab");
    EXPECT_NE(Screen()->Status().find("B or Escape cancels"), std::string::npos) << Screen()->Status();
    const std::string row0 = std::string(kPages) + "Bindings/Rows/Row0";  // Steer right
    auto& pad = world().AddSystem<PadFeed>();
    const auto press = [&](GamepadButton b) {
        pad.pending.push_back(b);
        Frames(1);
        Input::Current().OnGamepadButton(b, false);
        Frames(1);
    };
    Click(row0 + "/Binding");
    ASSERT_TRUE(Screen()->BindPending());
    press(GamepadButton::B);
    EXPECT_FALSE(Screen()->BindPending()) << "B cancelled the bind";
    EXPECT_TRUE(Active(kScreen)) << "and only the bind";
    EXPECT_EQ(Bound("Horizontal+", BindingDevice::Gamepad), (std::vector<std::string>{"leftx+"}));

    // Back itself takes the pad's X; then X cancels and B is a button like any other.
    const auto& actions = Screen()->Actions();
    const int back = int(std::find_if(actions.begin(), actions.end(),
                                      [](const BindingAction& a) { return a.id == "Cancel"; }) -
                         actions.begin());
    ASSERT_LT(back, int(actions.size()));
    for (int p = 0; p < back / SettingsScreenController::kRowsPerPage; ++p) Screen()->NextBindingPage();
    Screen()->BeginBind(back % SettingsScreenController::kRowsPerPage);
    ASSERT_TRUE(Screen()->BindPending());
    press(GamepadButton::X);
    EXPECT_FALSE(Screen()->BindPending());
    EXPECT_EQ(Bound("Cancel", BindingDevice::Gamepad), (std::vector<std::string>{"x"}));
    Screen()->BeginBind(back % SettingsScreenController::kRowsPerPage);
    press(GamepadButton::X);
    EXPECT_EQ(Bound("Cancel", BindingDevice::Gamepad), (std::vector<std::string>{"x"}))
        << "while Back is bound its own button answers, it does not cancel";
    EXPECT_NE(Screen()->Status().find("X now Back"), std::string::npos) << Screen()->Status();

    for (int p = 0; p < back / SettingsScreenController::kRowsPerPage; ++p) Screen()->PreviousBindingPage();
    Click(row0 + "/Binding");
    press(GamepadButton::X);
    EXPECT_FALSE(Screen()->BindPending());
    EXPECT_EQ(Bound("Horizontal+", BindingDevice::Gamepad), (std::vector<std::string>{"leftx+"}));
    Click(row0 + "/Binding");
    press(GamepadButton::B);
    EXPECT_EQ(Bound("Horizontal+", BindingDevice::Gamepad), (std::vector<std::string>{"b"}));
    EXPECT_TRUE(Active(kScreen));
}

TEST_F(MenuSettingsScreenTest, AChangedSettingSurvivesARestart) {
    OpenFromMainMenu();
    Click("Canvas/SettingsScreen/Panel/Tabs/GraphicsTab");
    Click(std::string(kPages) + "Graphics/Vsync/Value");
    Click("Canvas/SettingsScreen/Panel/Tabs/KeyboardTab");
    Click(std::string(kPages) + "Bindings/Rows/Row1/Binding");  // Steer left
    Key(Key::K);

    Launch();
    OpenFromMainMenu();
    Click("Canvas/SettingsScreen/Panel/Tabs/GraphicsTab");
    EXPECT_EQ(TextOf(std::string(kPages) + "Graphics/Vsync/Value/Caption"), "OFF");
    EXPECT_EQ(Bound("Horizontal-"), (std::vector<std::string>{"K", "Left"}));
    keys->pending.emplace_back(Key::K, true);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f) << "the new run steers with it";
}

TEST_F(MenuSettingsScreenTest, WithTheKeysAloneABindTakesTheArrowThatWouldHaveMovedTheFocus) {
    OpenFromMainMenu();
    auto& nav = ui::UiNavigator::For(world());
    Frames(1);
    ASSERT_TRUE(nav.Focus(*Find("Canvas/SettingsScreen/Panel/Tabs/KeyboardTab")))
        << (nav.TopScopeObject() ? nav.TopScopeObject()->name() : "no scope");
    Key(Key::Return);
    EXPECT_EQ(Screen()->CurrentPage(), SettingsScreenController::KeyboardPage);
    Object* row = Find(std::string(kPages) + "Bindings/Rows/Row4/Binding");  // Turn right
    ASSERT_TRUE(nav.Focus(*row));
    Key(Key::Return);
    ASSERT_TRUE(Screen()->BindPending()) << "Enter on the focused row starts the bind";
    Key(Key::Down);
    EXPECT_FALSE(Screen()->BindPending());
    EXPECT_EQ(Bound("CraneRotate+"), (std::vector<std::string>{"Down"}));
    EXPECT_EQ(nav.Focused(), row) << "the arrow bound, it did not move the focus";
    EXPECT_TRUE(Active(kScreen));
}
