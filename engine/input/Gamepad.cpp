#include "engine/input/Gamepad.hpp"

namespace slipway {
namespace {

// The order must match GamepadAxis, since a position in the table is cast straight to the enum and
// back.
constexpr std::string_view kAxisNames[kGamepadAxisCount] = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger",
};

constexpr std::string_view kButtonNames[kGamepadButtonCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "misc1",
    "paddle1",
    "paddle2",
    "paddle3",
    "paddle4",
    "touchpad",
};

}  // namespace

std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
    for (int i = 0; i < kGamepadAxisCount; ++i)
        if (kAxisNames[i] == name) return GamepadAxis(i);
    return std::nullopt;
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
    for (int i = 0; i < kGamepadButtonCount; ++i)
        if (kButtonNames[i] == name) return GamepadButton(i);
    return std::nullopt;
}

std::string_view GamepadAxisName(GamepadAxis axis) {
    return kAxisNames[int(axis)];
}
std::string_view GamepadButtonName(GamepadButton button) {
    return kButtonNames[int(button)];
}

}  // namespace slipway
