// The player's remapping over the content's input map: actions, a press that swaps with the action that
// had the key, reset, bad names in the player's file, and gamepad sticks bound by their halves.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/input/InputBindings.hpp"
#include "engine/input/InputState.hpp"

using namespace slipway;

namespace {

const char* kMap = R"({
  "axes": {
    "Horizontal": { "positive": ["D", "Right"], "negative": ["A", "Left"], "gamepadAxis": "leftx" },
    "Vertical": { "positive": "W", "negative": "S", "gamepadAxis": "lefty", "invert": true },
    "CraneExtend": { "positive": "T", "negative": "G", "gamepadAxis": "righttrigger", "gamepadAxisNegative": "lefttrigger" },
    "Mouse X": { "mouse": "x" }
  },
  "buttons": {
    "Submit": { "keys": ["Return", "Space"], "gamepad": "a" },
    "Jump": { "keys": "Space", "gamepad": "a" },
    "Fire1": { "keys": ["Mouse0", "LeftControl"], "gamepad": "rightshoulder" }
  }
})";

InputMap Map() {
    return InputMap::Parse(kMap, "input.json");
}

float AxisWith(const InputMap& map, const char* axis, void (*feed)(InputState&)) {
    InputState s(map);
    s.BeginFrame(0.0);
    feed(s);
    return s.GetAxisRaw(axis);
}

}  // namespace

TEST(InputBindings, ActionsAreEachDirectionAndButtonWithTheContentsDefaults) {
    const InputMap map = Map();
    std::vector<std::string> ids;
    for (const auto& a : InputBindings::Actions(map)) ids.push_back(a.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"Horizontal+", "Horizontal-", "Vertical+", "Vertical-",
                                             "CraneExtend+", "CraneExtend-", "Submit", "Jump", "Fire1"}))
        << "an axis worked by the mouse alone has nothing to remap";
    const BindingTable keys = InputBindings::Current(map, BindingDevice::Keyboard);
    EXPECT_EQ(keys.at("Horizontal-"), (std::vector<std::string>{"A", "Left"}));
    const BindingTable pad = InputBindings::Current(map, BindingDevice::Gamepad);
    EXPECT_EQ(pad.at("Vertical+"), (std::vector<std::string>{"lefty-"}))
        << "stick y points down, so up drives";
    EXPECT_EQ(pad.at("CraneExtend-"), (std::vector<std::string>{"lefttrigger"}));
    EXPECT_EQ(pad.at("Submit"), (std::vector<std::string>{"a"}));
}

TEST(InputBindings, ATakenKeyIsSwappedAndResetGivesTheDefaultsBack) {
    const InputMap content = Map();
    BindingTable table = InputBindings::Current(content, BindingDevice::Keyboard);
    // W belongs to Vertical+; binding it to Steer left hands A over to Vertical+ in its place.
    EXPECT_EQ(InputBindings::Bind(table, "Horizontal-", "W"), (std::vector<std::string>{"Vertical+"}));
    EXPECT_EQ(table.at("Horizontal-"), (std::vector<std::string>{"W", "Left"}));
    EXPECT_EQ(table.at("Vertical+"), (std::vector<std::string>{"A"}));
    // A free key swaps nothing; the mouse button stays in front of the key it does not replace.
    EXPECT_TRUE(InputBindings::Bind(table, "Fire1", "F").empty());
    EXPECT_EQ(table.at("Fire1"), (std::vector<std::string>{"Mouse0", "F"}));

    const BindingTable defaults = InputBindings::Current(content, BindingDevice::Keyboard);
    const BindingTable stored = InputBindings::Differences(table, defaults);
    EXPECT_EQ(stored.size(), 3u) << "only what the player changed is kept";
    const InputMap played = InputBindings::Apply(content, stored, {}, "prefs.json");
    EXPECT_EQ(AxisWith(played, "Horizontal", [](InputState& s) { s.OnKey(Key::W, true); }), -1.0f);
    EXPECT_EQ(AxisWith(played, "Vertical", [](InputState& s) { s.OnKey(Key::A, true); }), 1.0f);
    EXPECT_EQ(AxisWith(played, "Horizontal", [](InputState& s) { s.OnKey(Key::A, true); }), 0.0f);
    // Reset: an empty table is the content's map again.
    EXPECT_EQ(
        InputBindings::Current(InputBindings::Apply(content, {}, {}, "prefs.json"), BindingDevice::Keyboard),
        defaults);
}

TEST(InputBindings, BadNamesInThePlayersFileAreNamedAndKeepTheDefault) {
    LogCapture log;
    std::vector<std::string> errors;
    const InputMap map =
        InputBindings::Apply(Map(), {{"Horizontal+", {"Q", "NoSuchKey"}}, {"Teleport", {"T"}}},
                             {{"Submit", {"leftx+"}}, {"Jump", {"x"}}}, "/home/p/prefs.json", &errors);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("/home/p/prefs.json:/keyboardBindings/Horizontal+"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find("NoSuchKey"), std::string::npos);
    EXPECT_NE(errors[1].find("/keyboardBindings/Teleport: no such action"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("/gamepadBindings/Submit"), std::string::npos)
        << "a button takes no stick: " << errors[2];
    EXPECT_TRUE(log.Contains("NoSuchKey"));
    const BindingTable keys = InputBindings::Current(map, BindingDevice::Keyboard);
    EXPECT_EQ(keys.at("Horizontal+"), (std::vector<std::string>{"D", "Right"}))
        << "the whole action keeps its default";
    const BindingTable pad = InputBindings::Current(map, BindingDevice::Gamepad);
    EXPECT_EQ(pad.at("Submit"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(pad.at("Jump"), (std::vector<std::string>{"x"})) << "the good entry beside them still applies";
}

TEST(InputBindings, GamepadHalvesPushTheirOwnDirectionAndTheOtherKeepsItsDefault) {
    // Steer right moves to the right stick's right half; steer left stays on the left stick.
    const InputMap map = InputBindings::Apply(Map(), {}, {{"Horizontal+", {"rightx+"}}}, "prefs.json");
    auto stick = [&](GamepadAxis axis, float v) {
        InputState s(map);
        s.BeginFrame(0.0);
        s.OnGamepadAxis(axis, v);
        return s.GetAxisRaw("Horizontal");
    };
    EXPECT_FLOAT_EQ(stick(GamepadAxis::RightX, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(stick(GamepadAxis::RightX, -1.0f), 0.0f) << "only the bound half counts";
    EXPECT_FLOAT_EQ(stick(GamepadAxis::LeftX, -1.0f), -1.0f);
    EXPECT_FLOAT_EQ(stick(GamepadAxis::LeftX, 1.0f), 0.0f) << "the old right half went with the rebinding";
    EXPECT_FLOAT_EQ(stick(GamepadAxis::LeftX, -0.1f), 0.0f) << "the dead zone still holds";

    // The capture names a stick pushed past halfway from rest, once, and a fresh button press.
    InputState s(map);
    BindingCapture capture;
    s.BeginFrame(0.0);
    capture.Begin(s);
    s.BeginFrame(0.1);
    s.OnGamepadAxis(GamepadAxis::LeftY, -0.8f);
    EXPECT_EQ(capture.Poll(s, BindingDevice::Gamepad), std::optional<std::string>("lefty-"));
    s.BeginFrame(0.2);
    EXPECT_EQ(capture.Poll(s, BindingDevice::Gamepad), std::nullopt) << "still held is not a new push";
    s.OnGamepadButton(GamepadButton::Y, true);
    EXPECT_EQ(capture.Poll(s, BindingDevice::Gamepad), std::optional<std::string>("y"));
    s.BeginFrame(0.3);
    s.OnKey(Key::Escape, true);
    s.OnKey(Key::Mouse0, true);
    EXPECT_EQ(capture.Poll(s, BindingDevice::Keyboard), std::nullopt)
        << "Escape cancels and the mouse works the screen";
    s.OnKey(Key::K, true);
    EXPECT_EQ(capture.Poll(s, BindingDevice::Keyboard), std::optional<std::string>("K"));
}
