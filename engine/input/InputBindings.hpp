#pragma once
// InputBindings: the player's remapping of the input map. Every direction of a keyboard or gamepad axis
// and every button of content/input.json is an action ("Horizontal+", "Horizontal-", "Submit",
// "accelerometer x+"); each has a list of bound names per device: key names for the keyboard (mouse
// buttons stay where the content put them), gamepad button names or stick halves ("leftx-", "righttrigger")
// for the gamepad. The player's tables hold only the actions that differ from the content's defaults.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputMap.hpp"

namespace slipway {

class InputState;

enum class BindingDevice { Keyboard, Gamepad };

// Action -> bound names.
using BindingTable = std::map<std::string, std::vector<std::string>>;

struct BindingAction {
    std::string id;     // "Horizontal+", "Submit"
    std::string input;  // the axis or button of the map ("Horizontal", "Submit", "accelerometer x")
    int direction = 0;  // +1 / -1 for an axis, 0 for a button
};

class InputBindings {
public:
    // Every remappable action of the map, in the map's order (axes, buttons, the tilt stand-in); axes
    // bound to the mouse only are left out.
    static std::vector<BindingAction> Actions(const InputMap& map);
    // What `map` binds to each action on `device` (every action present, perhaps with an empty list).
    static BindingTable Current(const InputMap& map, BindingDevice device);
    // The player's tables over the content's map. Every problem is logged as
    // "<source>:/<tableName>/<action>: ..." and that action keeps its default. `errors`, when given,
    // receives the same lines.
    static InputMap Apply(InputMap map, const BindingTable& keyboard, const BindingTable& gamepad,
                          std::string_view source, std::vector<std::string>* errors = nullptr);
    // The entries of `table` that differ from `defaults` (what the player's file keeps).
    static BindingTable Differences(const BindingTable& table, const BindingTable& defaults);

    // Binds `name` as the first binding of `action` in `table` (a full table of one device). Any other
    // action that had `name` and `conflicts` with it (all of them when no test is given) gets the action's
    // previous first binding in its place (a swap), or loses it when there was none; those actions are
    // returned, in table order. Actions that do not conflict (a menu's keys beside a machine's) keep
    // sharing the name. Mouse buttons are never replaced.
    using ConflictTest = std::function<bool(const std::string& other)>;
    static std::vector<std::string> Bind(BindingTable& table, const std::string& action,
                                         const std::string& name, const ConflictTest& conflicts = {});

    // A short label for the player ("W", "Left", "A", "LB", "LS left", "RT").
    static std::string Label(BindingDevice device, std::string_view name);
    // Whether `name` may be bound to `action` on that device (buttons take no stick halves).
    static bool Accepts(BindingDevice device, const BindingAction& action, std::string_view name);

    static std::optional<GamepadHalfAxis> HalfAxisFromName(std::string_view name);
    static std::string HalfAxisName(GamepadHalfAxis half);
};

// Watches the devices for the next press while a binding waits: a key (not Escape, which cancels, and
// not a mouse button, which works the screen), a gamepad button, or a stick or trigger pushed past
// halfway from where it rested.
class BindingCapture {
public:
    void Begin(const InputState& state);
    // The name pressed this frame on `device`, or empty. Nothing counts in the frame of Begin: the press
    // that started the bind (Enter or the gamepad's A on the focused row) is not its answer.
    std::optional<std::string> Poll(const InputState& state, BindingDevice device);

private:
    std::array<float, kGamepadAxisCount> m_previous{};
    int64_t m_beganFrame = -1;
};

}  // namespace slipway
