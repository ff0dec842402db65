#include "engine/input/InputMap.hpp"

#include "engine/content/ContentJson.hpp"
#include "engine/core/Log.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace slipway {

using json = ContentJson::Value;

class InputMapReader {
public:
    InputMapReader(InputMap& map, std::string_view fileName) : m_map(map), m_file(fileName) {}

    void Read(const json& root) {
        if (!root.is_object()) {
            Error("", "an object with \"axes\", \"buttons\" and \"accelerometer\"", root, "nothing is bound");
            return;
        }
        for (const auto& [key, value] : root.items()) {
            const std::string ptr = ContentJson::Child("", key);
            if (key == "axes")
                ReadAxes(value, ptr);
            else if (key == "buttons")
                ReadButtons(value, ptr);
            else if (key == "accelerometer")
                ReadAccelerometer(value, ptr);
            else
                Unknown(ptr, "\"axes\", \"buttons\" or \"accelerometer\"", "ignored");
        }
    }

private:
    InputMap& m_map;
    std::string_view m_file;

    void Error(std::string_view ptr, std::string_view expected, const json& got,
               std::string_view consequence) {
        ++m_map.m_errorCount;
        Log::Error("{}:{}: expected {}, got {}; {}", m_file, ptr.empty() ? "/" : ptr, expected,
                   ContentJson::Describe(got), consequence);
    }
    void Unknown(std::string_view ptr, std::string_view expected, std::string_view consequence) {
        ++m_map.m_errorCount;
        Log::Error("{}:{}: unknown entry, expected {}; {}", m_file, ptr, expected, consequence);
    }

    void ReadAxes(const json& axes, const std::string& ptr) {
        if (!axes.is_object()) return Error(ptr, "an object of axis names", axes, "no axes are bound");
        for (const auto& [name, value] : axes.items()) {
            const std::string axisPtr = ContentJson::Child(ptr, name);
            if (name.empty()) {
                // The name itself is passed as the offending value; it converts to a JSON string,
                // so the message quotes the name rather than the binding under it.
                Error(axisPtr, "a non-empty axis name", name, "axis skipped");
                continue;
            }
            if (m_map.FindAxis(name)) {
                Error(axisPtr, "each axis name once", name, "the later entry is skipped");
                continue;
            }
            AxisBinding axis;
            axis.name = name;
            // The axis is added only after its fields are read, so a value that isn't an object
            // leaves no half-made axis behind.
            if (ReadAxis(value, axisPtr, axis)) m_map.m_axes.push_back(std::move(axis));
        }
    }

    void ReadAccelerometer(const json& accel, const std::string& ptr) {
        if (!accel.is_object())
            return Error(ptr, "an object with \"x\" and \"y\" axes", accel, "no tilt stand-in");
        for (const auto& [key, value] : accel.items()) {
            const std::string axisPtr = ContentJson::Child(ptr, key);
            if (key != "x" && key != "y") {
                Unknown(axisPtr, "\"x\" or \"y\"", "ignored");
                continue;
            }
            AxisBinding axis;
            axis.name = "accelerometer " + key;
            if (ReadAxis(value, axisPtr, axis))
                (key == "x" ? m_map.m_accelX : m_map.m_accelY) = std::move(axis);
        }
    }

    bool ReadAxis(const json& v, const std::string& ptr, AxisBinding& axis) {
        if (!v.is_object()) {
            Error(ptr, "an object of bindings (\"positive\", \"negative\", \"gamepadAxis\", ...)", v,
                  "axis skipped");
            return false;
        }
        for (const auto& [field, value] : v.items()) {
            const std::string fp = ContentJson::Child(ptr, field);
            if (field == "positive")
                ReadKeys(value, fp, axis.positive);
            else if (field == "negative")
                ReadKeys(value, fp, axis.negative);
            else if (field == "mouseHold")
                ReadKeys(value, fp, axis.mouseHold);
            else if (field == "gamepadPositive")
                ReadGamepadButtons(value, fp, axis.gamepadPositive);
            else if (field == "gamepadNegative")
                ReadGamepadButtons(value, fp, axis.gamepadNegative);
            else if (field == "gamepadAxis")
                ReadGamepadAxis(value, fp, axis.gamepadAxis);
            else if (field == "gamepadAxisNegative")
                ReadGamepadAxis(value, fp, axis.gamepadAxisNegative);
            else if (field == "mouse") {
                const std::string m = value.is_string() ? value.get<std::string>() : std::string();
                if (m == "x")
                    axis.mouse = MouseAxis::X;
                else if (m == "y")
                    axis.mouse = MouseAxis::Y;
                else if (m == "scrollwheel")
                    axis.mouse = MouseAxis::ScrollWheel;
                else
                    Error(fp, "\"x\", \"y\" or \"scrollwheel\"", value, "no mouse bound");
            } else if (field == "deadZone")
                ReadNumber(value, fp, 0.0f, 0.99f, axis.deadZone);
            else if (field == "sensitivity")
                ReadNumber(value, fp, 0.0f, 1e6f, axis.sensitivity);
            else if (field == "gravity")
                ReadNumber(value, fp, 0.0f, 1e6f, axis.gravity);
            else if (field == "mouseScale")
                ReadNumber(value, fp, -1e6f, 1e6f, axis.mouseScale);
            else if (field == "snap")
                ReadBool(value, fp, axis.snap);
            else if (field == "invert")
                ReadBool(value, fp, axis.invert);
            else
                Unknown(fp,
                        "one of positive, negative, gamepadAxis, gamepadAxisNegative, gamepadPositive, "
                        "gamepadNegative, mouse, mouseHold, "
                        "deadZone, sensitivity, gravity, snap, invert, mouseScale",
                        "ignored");
        }
        return true;
    }

    void ReadButtons(const json& buttons, const std::string& ptr) {
        if (!buttons.is_object())
            return Error(ptr, "an object of button names", buttons, "no buttons are bound");
        for (const auto& [name, value] : buttons.items()) {
            const std::string bp = ContentJson::Child(ptr, name);
            if (name.empty() || m_map.FindButton(name)) {
                Error(bp, "a non-empty button name, each once", name, "button skipped");
                continue;
            }
            if (!value.is_object()) {
                Error(bp, "an object with \"keys\" and \"gamepad\"", value, "button skipped");
                continue;
            }
            ButtonBinding button;
            button.name = name;
            for (const auto& [field, fv] : value.items()) {
                const std::string fp = ContentJson::Child(bp, field);
                if (field == "keys")
                    ReadKeys(fv, fp, button.keys);
                else if (field == "gamepad")
                    ReadGamepadButtons(fv, fp, button.gamepad);
                else
                    Unknown(fp, "\"keys\" or \"gamepad\"", "ignored");
            }
            m_map.m_buttons.push_back(std::move(button));
        }
    }

    // A single name or a list of alternatives; a bad name drops only itself.
    template <typename T, typename Lookup>
    void ReadNames(const json& v, const std::string& ptr, std::vector<T>& out, Lookup lookup,
                   std::string_view expected) {
        auto one = [&](const json& item, const std::string& itemPtr) {
            std::optional<T> found;
            if (item.is_string()) found = lookup(item.get<std::string>());
            if (found)
                out.push_back(*found);
            else
                Error(itemPtr, expected, item, "this binding is ignored");
        };
        if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) one(v[i], ContentJson::Child(ptr, i));
        } else if (v.is_string()) {
            one(v, ptr);
        } else {
            Error(ptr, fmt::format("{} or a list of them", expected), v, "nothing bound here");
        }
    }
    void ReadKeys(const json& v, const std::string& ptr, std::vector<Key>& out) {
        ReadNames(v, ptr, out, KeyFromName,
                  "a key name such as \"W\", \"Left\", \"Space\", \"F1\" or \"Mouse0\"");
    }
    void ReadGamepadButtons(const json& v, const std::string& ptr, std::vector<GamepadButton>& out) {
        ReadNames(v, ptr, out, GamepadButtonFromName,
                  "a gamepad button name such as \"a\", \"b\", \"start\", \"leftshoulder\" or \"dpup\"");
    }

    void ReadGamepadAxis(const json& v, const std::string& ptr, std::optional<GamepadAxis>& out) {
        std::optional<GamepadAxis> a;
        if (v.is_string()) a = GamepadAxisFromName(v.get<std::string>());
        if (a)
            out = a;
        else
            Error(ptr, "a gamepad axis name (leftx, lefty, rightx, righty, lefttrigger, righttrigger)", v,
                  "no stick bound");
    }

    void ReadNumber(const json& v, const std::string& ptr, float lo, float hi, float& out) {
        if (v.is_number()) {
            const double d = v.get<double>();
            if (std::isfinite(d) && d >= lo && d <= hi) {
                out = float(d);
                return;
            }
        }
        Error(ptr, fmt::format("a number from {} to {}", lo, hi), v,
              fmt::format("keeps the default {}", out));
    }
    void ReadBool(const json& v, const std::string& ptr, bool& out) {
        if (v.is_boolean())
            out = v.get<bool>();
        else
            Error(ptr, "true or false", v, fmt::format("keeps the default {}", out));
    }
};

namespace {
// Errors of the file as a whole, or of single out-of-range numbers, come from the shared reader.
std::optional<ContentJson::Value> ReadRoot(InputMap& map, std::optional<ContentJson::Value> root,
                                           const LoadReport& report, int& errorCount) {
    errorCount += int(report.Errors().size());
    if (!root) Log::Error("{}: no keyboard or gamepad bindings are loaded", map.FileName());
    return root;
}
}  // namespace

InputMap InputMap::Load(const std::string& path) {
    InputMap map;
    map.m_fileName = path;
    LoadReport report;
    auto root = ReadRoot(map, ContentJson::Read(path, report), report, map.m_errorCount);
    if (!root) return map;
    map.m_loaded = true;
    InputMapReader(map, path).Read(*root);
    return map;
}

InputMap InputMap::Parse(std::string_view text, std::string_view fileName) {
    InputMap map;
    map.m_fileName = std::string(fileName);
    LoadReport report;
    auto root = ReadRoot(map, ContentJson::Parse(text, map.m_fileName, report), report, map.m_errorCount);
    if (!root) return map;
    map.m_loaded = true;
    InputMapReader(map, fileName).Read(*root);
    return map;
}

// Exact, case-sensitive scan in insertion order. The pointer refers into the map's vector, so a
// later AddAxis may invalidate it; FindButton and AddButton behave alike.
const AxisBinding* InputMap::FindAxis(std::string_view name) const {
    for (const auto& a : m_axes)
        if (a.name == name) return &a;
    return nullptr;
}

const ButtonBinding* InputMap::FindButton(std::string_view name) const {
    for (const auto& b : m_buttons)
        if (b.name == name) return &b;
    return nullptr;
}

void InputMap::AddAxis(AxisBinding axis) {
    m_axes.push_back(std::move(axis));
}
void InputMap::AddButton(ButtonBinding button) {
    m_buttons.push_back(std::move(button));
}

}  // namespace slipway
