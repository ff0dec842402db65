#pragma once
// Keyboard keys and mouse buttons as one code space, with the names that content files and game code use.
#include <cstdint>
#include <optional>
#include <string_view>

namespace slipway {

// Keyboard codes are the USB HID keyboard usages, the same numbers SDL uses for its scancodes, so the app
// layer can convert a scancode with a cast. Mouse buttons follow the keyboard range so that bindings and
// edge tracking treat them like keys.
enum class Key : uint16_t {
    None = 0,
    A = 4, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1 = 30, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Return = 40, Escape, Backspace, Tab, Space, Minus, Equals, LeftBracket, RightBracket, Backslash,
    Semicolon = 51, Quote, Backquote, Comma, Period, Slash, CapsLock,
    F1 = 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    PrintScreen = 70, ScrollLock, Pause, Insert, Home, PageUp, Delete, End, PageDown,
    Right = 79, Left, Down, Up,
    NumLock = 83, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
    Keypad1 = 89, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, Keypad0, KeypadPeriod,
    Menu = 118,
    // The phone's back key; the input state records it as Escape.
    Back = 270,
    LeftControl = 224, LeftShift, LeftAlt, LeftGui, RightControl, RightShift, RightAlt, RightGui,
    Mouse0 = 512, Mouse1, Mouse2, Mouse3, Mouse4,
};

inline constexpr int kKeyboardKeyCount = 512;
inline constexpr int kMouseButtonCount = 5;
inline constexpr int kKeyCount = kKeyboardKeyCount + kMouseButtonCount;

// Looks a key up by name: case and spaces are ignored, and SDL's scancode names are accepted as aliases
// ("Left Ctrl", "Keypad +", "-"). Empty when the name is unknown.
std::optional<Key> KeyFromName(std::string_view name);
// The canonical name ("Escape", "W", "Left", "Space", "F1", "Mouse0"); empty for codes without one.
std::string_view KeyName(Key key);

}  // namespace slipway
