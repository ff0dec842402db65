#pragma once
// The keyboard, mouse and gamepad bindings of the named axes and buttons, read from content/input.json.
#include "engine/input/Gamepad.hpp"
#include "engine/input/Key.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slipway {

enum class MouseAxis : uint8_t { None, X, Y, ScrollWheel };

// One direction of a stick or trigger ("leftx-": the left stick pushed left). Triggers have only "+".
struct GamepadHalfAxis {
    GamepadAxis axis = GamepadAxis::LeftX;
    bool negative = false;
    friend bool operator==(const GamepadHalfAxis&, const GamepadHalfAxis&) = default;
};

// One named axis. Keys and gamepad buttons give a digital −1/0/+1 that may be smoothed; the stick and the
// mouse are analog and never smoothed. Defaults are those of a field left out of the file.
struct AxisBinding {
    std::string name;
    std::vector<Key> positive, negative;
    std::vector<GamepadButton> gamepadPositive, gamepadNegative;
    std::optional<GamepadAxis> gamepadAxis;
    // Read as a negative push and added to gamepadAxis: lets the two triggers share one axis.
    std::optional<GamepadAxis> gamepadAxisNegative;
    // The player's own stick bindings (InputBindings) replace gamepadAxis with halves: each pushes its
    // own direction, whichever halves of whichever sticks the player chose. Not read from input.json.
    std::vector<GamepadHalfAxis> gamepadHalvesPositive, gamepadHalvesNegative;
    MouseAxis mouse = MouseAxis::None;
    // When not empty, mouse movement (not the wheel) counts only while one of these keys or mouse
    // buttons is held: a drag with the right button orbits, a plain move towards a button does not.
    std::vector<Key> mouseHold;
    // Stick readings below this magnitude count as 0; the rest is rescaled to reach 1 at full deflection.
    float deadZone = 0.15f;
    // Units per second towards a pressed direction; 0 jumps there at once.
    float sensitivity = 0.0f;
    // Units per second back to 0 once released; 0 drops to 0 at once.
    float gravity = 0.0f;
    // Pressing the opposite direction restarts from 0 instead of sliding through it.
    bool snap = true;
    // Flips the analog sources (stick, mouse); keys already say which way they push.
    bool invert = false;
    // Axis units per pixel of mouse movement, or per wheel step for the scroll wheel.
    float mouseScale = 0.1f;
};

struct ButtonBinding {
    std::string name;
    std::vector<Key> keys;
    std::vector<GamepadButton> gamepad;
};

class InputMap {
public:
    // Loads the file; every problem is logged as "<file>: <JSON pointer>: expected ..." and only the broken
    // entry (or the single bad key name inside it) is dropped. A missing or unparsable file logs once and
    // gives an empty map: nothing is bound, on-screen controls and scripts still work.
    static InputMap Load(const std::string& path);
    static InputMap Parse(std::string_view text, std::string_view fileName);

    const std::vector<AxisBinding>& Axes() const { return m_axes; }
    const std::vector<ButtonBinding>& Buttons() const { return m_buttons; }
    const AxisBinding* FindAxis(std::string_view name) const;
    const ButtonBinding* FindButton(std::string_view name) const;
    // Desktop stand-in for the device tilt: x and y of the acceleration (in g) follow these axes.
    const std::optional<AxisBinding>& AccelerometerX() const { return m_accelX; }
    const std::optional<AxisBinding>& AccelerometerY() const { return m_accelY; }

    // The file it came from (empty for a map built in code), for messages about undeclared names.
    const std::string& FileName() const { return m_fileName; }
    // True once a file has been read, even with errors: names not declared in it are then reported.
    bool IsLoaded() const { return m_loaded; }
    int ErrorCount() const { return m_errorCount; }

    // For maps built in code (tests, tools).
    void AddAxis(AxisBinding axis);
    void AddButton(ButtonBinding button);

private:
    std::vector<AxisBinding> m_axes;
    std::vector<ButtonBinding> m_buttons;
    std::optional<AxisBinding> m_accelX, m_accelY;
    std::string m_fileName;
    bool m_loaded = false;
    int m_errorCount = 0;

    friend class InputMapReader;
    friend class InputBindings;
};

}  // namespace slipway
