#include "engine/ui/KeyHint.hpp"

#include "engine/core/Object.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/AxisSlider.hpp"
#include "engine/ui/SteeringWheel.hpp"
#include "engine/ui/Text.hpp"

namespace slipway::ui {

namespace {
std::string FirstKey(const std::vector<Key>& keys) {
    for (Key k : keys)
        if (k < Key::Mouse0) return KeyHint::ShortName(KeyName(k));
    return {};
}

std::string AxisLabel(const AxisBinding& a, KeyHintPart part, bool positiveFirst) {
    const std::string pos = FirstKey(a.positive), neg = FirstKey(a.negative);
    switch (part) {
        case KeyHintPart::Positive:
            return pos;
        case KeyHintPart::Negative:
            return neg;
        case KeyHintPart::Both:
            break;
    }
    if (pos.empty() || neg.empty()) return pos.empty() ? neg : pos;
    return positiveFirst ? pos + "/" + neg : neg + "/" + pos;
}
}  // namespace

void KeyHint::Reflect(ComponentBuilder<KeyHint>& b) {
    SLIPWAY_FIELD(b, axisName);
    SLIPWAY_FIELD(b, buttonName);
    SLIPWAY_FIELD(b, part);
    SLIPWAY_FIELD(b, positiveFirst);
}

std::string KeyHint::ShortName(std::string_view keyName) {
    struct Pair {
        std::string_view from, to;
    };
    static constexpr Pair kShort[] = {
        {"LeftControl", "Ctrl"}, {"RightControl", "Ctrl"}, {"LeftShift", "Shift"},
        {"RightShift", "Shift"}, {"LeftAlt", "Alt"},       {"Return", "Enter"},
        {"Escape", "Esc"},       {"Period", "."},          {"Comma", ","}};
    for (const Pair& p : kShort)
        if (p.from == keyName) return std::string(p.to);
    return std::string(keyName);
}

std::string KeyHint::Label() const {
    const InputMap& map = Input::Current().Map();
    std::string axis = axisName;
    bool first = positiveFirst;
    if (axis.empty() && buttonName.empty()) {
        if (const Object* parent = GetObject().parent()) {
            if (const auto* slider = parent->GetComponent<AxisSlider>()) {
                axis = slider->axisName;
                // Top end first on a vertical slider, left end first on a horizontal one.
                first = slider->direction == AxisDirection::Vertical ? !slider->invert : slider->invert;
            } else if (const auto* wheel = parent->GetComponent<SteeringWheel>()) {
                axis = wheel->axisName;
                first = false;
            }
        }
    }
    if (!buttonName.empty()) {
        const ButtonBinding* b = map.FindButton(buttonName);
        return b ? FirstKey(b->keys) : std::string();
    }
    const AxisBinding* a = axis.empty() ? nullptr : map.FindAxis(axis);
    return a ? AxisLabel(*a, part, first) : std::string();
}

std::string KeyHint::Expand(std::string_view text, std::vector<std::string>* unknown) {
    const InputMap& map = Input::Current().Map();
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        const size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
        if (close == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, open - i));
        std::string_view token = text.substr(open + 1, close - open - 1);
        i = close + 1;
        KeyHintPart part = KeyHintPart::Both;
        bool positiveFirst = true;
        if (token.size() > 2 && token.substr(token.size() - 2) == "-+") {
            positiveFirst = false;
            token.remove_suffix(2);
        } else if (!token.empty() && (token.back() == '+' || token.back() == '-')) {
            part = token.back() == '+' ? KeyHintPart::Positive : KeyHintPart::Negative;
            token.remove_suffix(1);
        }
        const bool plain = part == KeyHintPart::Both && positiveFirst;
        std::string label;
        if (const ButtonBinding* b = plain ? map.FindButton(token) : nullptr) {
            label = FirstKey(b->keys);
        } else if (const AxisBinding* a = map.FindAxis(token)) {
            label = AxisLabel(*a, part, positiveFirst);
        } else {
            if (unknown) unknown->emplace_back(token);
            out.append(token);
            continue;
        }
        out.append(label.empty() ? std::string_view("no key") : std::string_view(label));
    }
    return out;
}

void KeyHint::OnEnable() {
    Refresh();
}

void KeyHint::Refresh() {
    if (Text* t = GetObject().GetComponent<Text>()) t->SetText(Label());
}

}  // namespace slipway::ui
