#include "engine/input/InputBindings.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/input/InputState.hpp"

namespace slipway {
namespace {

bool IsTrigger(GamepadAxis a) {
    return a == GamepadAxis::LeftTrigger || a == GamepadAxis::RightTrigger;
}
bool IsMouse(Key k) {
    return int(k) >= int(Key::Mouse0);
}

// The stick halves that push an axis the way `direction` says, whether the map has them as halves
// (the player's) or as whole axes with an inversion (the content's).
std::vector<GamepadHalfAxis> Halves(const AxisBinding& b, int direction) {
    if (!b.gamepadHalvesPositive.empty() || !b.gamepadHalvesNegative.empty())
        return direction > 0 ? b.gamepadHalvesPositive : b.gamepadHalvesNegative;
    std::vector<GamepadHalfAxis> out;
    const bool flipped = b.invert != (direction < 0);
    auto add = [&](GamepadAxis a, bool negative) {
        if (IsTrigger(a) && negative) return;  // a trigger reads 0 .. 1 only
        out.push_back({a, negative});
    };
    if (b.gamepadAxis) add(*b.gamepadAxis, flipped);
    if (b.gamepadAxisNegative) add(*b.gamepadAxisNegative, !flipped);
    return out;
}

struct ActionRef {
    AxisBinding* axis = nullptr;
    ButtonBinding* button = nullptr;
    int direction = 0;
};

}  // namespace

std::vector<BindingAction> InputBindings::Actions(const InputMap& map) {
    std::vector<BindingAction> out;
    auto axis = [&](const AxisBinding& a) {
        out.push_back({a.name + "+", a.name, +1});
        out.push_back({a.name + "-", a.name, -1});
    };
    for (const auto& a : map.m_axes)
        if (a.mouse == MouseAxis::None) axis(a);
    for (const auto& b : map.m_buttons) out.push_back({b.name, b.name, 0});
    if (map.m_accelX) axis(*map.m_accelX);
    if (map.m_accelY) axis(*map.m_accelY);
    return out;
}

BindingTable InputBindings::Current(const InputMap& map, BindingDevice device) {
    BindingTable table;
    auto keys = [](const std::vector<Key>& list) {
        std::vector<std::string> names;
        for (Key k : list) names.emplace_back(KeyName(k));
        return names;
    };
    auto pads = [](const std::vector<GamepadButton>& list, std::vector<std::string> names) {
        for (GamepadButton g : list) names.emplace_back(GamepadButtonName(g));
        return names;
    };
    auto axis = [&](const AxisBinding& a) {
        for (int dir : {+1, -1}) {
            std::vector<std::string> names;
            if (device == BindingDevice::Keyboard) {
                names = keys(dir > 0 ? a.positive : a.negative);
            } else {
                for (const auto& h : Halves(a, dir)) names.push_back(HalfAxisName(h));
                names = pads(dir > 0 ? a.gamepadPositive : a.gamepadNegative, std::move(names));
            }
            table[a.name + (dir > 0 ? "+" : "-")] = std::move(names);
        }
    };
    for (const auto& a : map.m_axes)
        if (a.mouse == MouseAxis::None) axis(a);
    for (const auto& b : map.m_buttons)
        table[b.name] = device == BindingDevice::Keyboard ? keys(b.keys) : pads(b.gamepad, {});
    if (map.m_accelX) axis(*map.m_accelX);
    if (map.m_accelY) axis(*map.m_accelY);
    return table;
}

InputMap InputBindings::Apply(InputMap map, const BindingTable& keyboard, const BindingTable& gamepad,
                              std::string_view source, std::vector<std::string>* errors) {
    auto find = [&](const std::string& action) -> ActionRef {
        for (auto& b : map.m_buttons)
            if (b.name == action) return {nullptr, &b, 0};
        if (action.size() < 2) return {};
        const char sign = action.back();
        if (sign != '+' && sign != '-') return {};
        const std::string input = action.substr(0, action.size() - 1);
        ActionRef found;
        auto consider = [&](AxisBinding& a) {
            if (a.name == input) found = {&a, nullptr, sign == '+' ? +1 : -1};
        };
        for (auto& a : map.m_axes)
            if (a.mouse == MouseAxis::None) consider(a);
        if (map.m_accelX) consider(*map.m_accelX);
        if (map.m_accelY) consider(*map.m_accelY);
        return found;
    };
    auto report = [&](std::string_view table, const std::string& action, const std::string& what) {
        std::string line = fmt::format("{}:/{}/{}: {}", source, table, action, what);
        Log::Error("{}", line);
        if (errors) errors->push_back(std::move(line));
    };

    for (const auto& [action, names] : keyboard) {
        ActionRef ref = find(action);
        if (!ref.axis && !ref.button) {
            report("keyboardBindings", action,
                   fmt::format("no such action in {}; ignored",
                               map.FileName().empty() ? "the input map" : map.FileName()));
            continue;
        }
        std::vector<Key> keys;
        bool ok = true;
        for (const auto& n : names) {
            auto k = KeyFromName(n);
            if (!k || *k == Key::None) {
                report("keyboardBindings", action,
                       fmt::format("unknown key name \"{}\" (expected one such as \"W\", \"Left\", "
                                   "\"Space\"); the default is kept",
                                   n));
                ok = false;
                break;
            }
            if (std::find(keys.begin(), keys.end(), *k) == keys.end()) keys.push_back(*k);
        }
        if (!ok) continue;
        if (ref.button)
            ref.button->keys = std::move(keys);
        else
            (ref.direction > 0 ? ref.axis->positive : ref.axis->negative) = std::move(keys);
    }

    for (const auto& [action, names] : gamepad) {
        ActionRef ref = find(action);
        if (!ref.axis && !ref.button) {
            report("gamepadBindings", action,
                   fmt::format("no such action in {}; ignored",
                               map.FileName().empty() ? "the input map" : map.FileName()));
            continue;
        }
        std::vector<GamepadButton> buttons;
        std::vector<GamepadHalfAxis> halves;
        bool ok = true;
        for (const auto& n : names) {
            if (auto g = GamepadButtonFromName(n)) {
                if (std::find(buttons.begin(), buttons.end(), *g) == buttons.end()) buttons.push_back(*g);
            } else if (auto h = HalfAxisFromName(n); h && ref.axis) {
                if (std::find(halves.begin(), halves.end(), *h) == halves.end()) halves.push_back(*h);
            } else {
                report("gamepadBindings", action,
                       fmt::format("unknown gamepad {} \"{}\" (expected one such as \"a\", \"leftshoulder\", "
                                   "\"dpup\"{}); "
                                   "the default is kept",
                                   ref.axis ? "button or stick" : "button", n,
                                   ref.axis ? ", \"leftx-\", \"righttrigger\"" : ""));
                ok = false;
                break;
            }
        }
        if (!ok) continue;
        if (ref.button) {
            ref.button->gamepad = std::move(buttons);
            continue;
        }
        AxisBinding& a = *ref.axis;
        if (a.gamepadHalvesPositive.empty() && a.gamepadHalvesNegative.empty()) {
            // From whole axes to halves, so the other direction keeps what it had.
            std::vector<GamepadHalfAxis> positive = Halves(a, +1), negative = Halves(a, -1);
            a.gamepadHalvesPositive = std::move(positive);
            a.gamepadHalvesNegative = std::move(negative);
            a.gamepadAxis.reset();
            a.gamepadAxisNegative.reset();
        }
        (ref.direction > 0 ? a.gamepadHalvesPositive : a.gamepadHalvesNegative) = std::move(halves);
        (ref.direction > 0 ? a.gamepadPositive : a.gamepadNegative) = std::move(buttons);
    }
    return map;
}

BindingTable InputBindings::Differences(const BindingTable& table, const BindingTable& defaults) {
    BindingTable out;
    for (const auto& [action, names] : table) {
        auto it = defaults.find(action);
        if (it == defaults.end() || it->second != names) out[action] = names;
    }
    return out;
}

std::vector<std::string> InputBindings::Bind(BindingTable& table, const std::string& action,
                                             const std::string& name, const ConflictTest& conflicts) {
    std::vector<std::string> swapped;
    auto& row = table[action];
    // The first binding the player can replace: mouse buttons stay (they are not captured).
    auto replaceable = [](const std::string& n) {
        auto k = KeyFromName(n);
        return !(k && IsMouse(*k));
    };
    auto primary = std::find_if(row.begin(), row.end(), replaceable);
    if (primary != row.end() && *primary == name) return swapped;
    const std::optional<std::string> previous =
        primary != row.end() ? std::optional<std::string>(*primary) : std::nullopt;
    for (auto& [other, names] : table) {
        if (other == action || (conflicts && !conflicts(other))) continue;
        auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end()) continue;
        // A button takes no stick half: then the other action only loses the name.
        const bool isButton = other.empty() || (other.back() != '+' && other.back() != '-');
        const bool fits = previous && !(isButton && HalfAxisFromName(*previous));
        if (fits && std::find(names.begin(), names.end(), *previous) == names.end())
            *it = *previous;
        else
            names.erase(it);
        swapped.push_back(other);
    }
    std::erase(row, name);
    primary = std::find_if(row.begin(), row.end(), replaceable);
    if (primary != row.end())
        *primary = name;
    else
        row.insert(row.begin(), name);
    return swapped;
}

std::optional<GamepadHalfAxis> InputBindings::HalfAxisFromName(std::string_view name) {
    if (auto a = GamepadAxisFromName(name); a && IsTrigger(*a)) return GamepadHalfAxis{*a, false};
    if (name.size() < 2) return std::nullopt;
    const char sign = name.back();
    if (sign != '+' && sign != '-') return std::nullopt;
    auto a = GamepadAxisFromName(name.substr(0, name.size() - 1));
    if (!a || (IsTrigger(*a) && sign == '-')) return std::nullopt;
    return GamepadHalfAxis{*a, sign == '-'};
}

std::string InputBindings::HalfAxisName(GamepadHalfAxis h) {
    std::string n(GamepadAxisName(h.axis));
    if (IsTrigger(h.axis)) return n;
    return n + (h.negative ? "-" : "+");
}

bool InputBindings::Accepts(BindingDevice device, const BindingAction& action, std::string_view name) {
    if (device == BindingDevice::Keyboard) return KeyFromName(name).has_value();
    if (GamepadButtonFromName(name)) return true;
    return action.direction != 0 && HalfAxisFromName(name).has_value();
}

std::string InputBindings::Label(BindingDevice device, std::string_view name) {
    if (device == BindingDevice::Keyboard) {
        auto k = KeyFromName(name);
        if (!k) return std::string(name);
        switch (*k) {
            case Key::Mouse0:
                return "Left click";
            case Key::Mouse1:
                return "Right click";
            case Key::Mouse2:
                return "Middle click";
            default:
                return std::string(KeyName(*k));
        }
    }
    static const std::map<std::string, std::string, std::less<>> kLabels = {
        {"a", "A"},
        {"b", "B"},
        {"x", "X"},
        {"y", "Y"},
        {"back", "Back"},
        {"guide", "Guide"},
        {"start", "Start"},
        {"leftstick", "LS press"},
        {"rightstick", "RS press"},
        {"leftshoulder", "LB"},
        {"rightshoulder", "RB"},
        {"dpup", "D-pad up"},
        {"dpdown", "D-pad down"},
        {"dpleft", "D-pad left"},
        {"dpright", "D-pad right"},
        {"misc1", "Misc"},
        {"paddle1", "P1"},
        {"paddle2", "P2"},
        {"paddle3", "P3"},
        {"paddle4", "P4"},
        {"touchpad", "Touchpad"},
        {"leftx+", "LS right"},
        {"leftx-", "LS left"},
        {"lefty-", "LS up"},
        {"lefty+", "LS down"},
        {"rightx+", "RS right"},
        {"rightx-", "RS left"},
        {"righty-", "RS up"},
        {"righty+", "RS down"},
        {"lefttrigger", "LT"},
        {"righttrigger", "RT"},
    };
    auto it = kLabels.find(name);
    return it != kLabels.end() ? it->second : std::string(name);
}

void BindingCapture::Begin(const InputState& state) {
    m_beganFrame = state.FrameCount();
    for (int i = 0; i < kGamepadAxisCount; ++i) m_previous[size_t(i)] = state.GetGamepadAxis(GamepadAxis(i));
}

std::optional<std::string> BindingCapture::Poll(const InputState& state, BindingDevice device) {
    std::optional<std::string> found;
    if (state.FrameCount() == m_beganFrame) return found;
    if (device == BindingDevice::Keyboard) {
        for (int k = 1; k < kKeyboardKeyCount && !found; ++k) {
            const Key key = Key(k);
            // Back is the phone's Escape: both cancel.
            if (key == Key::Escape || key == Key::Back || !state.GetKeyDown(key)) continue;
            const std::string_view name = KeyName(key);
            if (!name.empty()) found = std::string(name);
        }
        return found;
    }
    for (int b = 0; b < kGamepadButtonCount && !found; ++b)
        if (state.GetGamepadButtonDown(GamepadButton(b)))
            found = std::string(GamepadButtonName(GamepadButton(b)));
    constexpr float kPushed = 0.6f;
    for (int i = 0; i < kGamepadAxisCount; ++i) {
        const float now = state.GetGamepadAxis(GamepadAxis(i));
        const float before = m_previous[size_t(i)];
        m_previous[size_t(i)] = now;
        if (found || std::fabs(now) < kPushed || std::fabs(before) >= kPushed) continue;
        const GamepadHalfAxis h{GamepadAxis(i), now < 0.0f};
        if (IsTrigger(h.axis) && h.negative) continue;
        found = InputBindings::HalfAxisName(h);
    }
    return found;
}

}  // namespace slipway
