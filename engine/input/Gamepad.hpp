#pragma once
// Gamepad sticks, triggers and buttons, named as SDL's game controller mapping names them ("leftx", "a",
// "dpup").
#include <cstdint>
#include <optional>
#include <string_view>

namespace slipway {

// Same order as SDL_GameControllerAxis, so the app layer converts with a cast. Sticks read −1 … 1 with
// y positive downwards (as the controller reports it); triggers read 0 … 1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kGamepadAxisCount = 6;

// Same order as SDL_GameControllerButton.
enum class GamepadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Misc1,
    Paddle1,
    Paddle2,
    Paddle3,
    Paddle4,
    Touchpad,
};
inline constexpr int kGamepadButtonCount = 21;

// Exact, lower-case SDL names; empty when unknown.
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);
std::string_view GamepadButtonName(GamepadButton button);

}  // namespace slipway
