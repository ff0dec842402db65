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
    if (!a) return {};
    std::string pos = FirstKey(a->positive), neg = FirstKey(a->negative);
    switch (part) {
        case KeyHintPart::Positive:
            return pos;
        case KeyHintPart::Negative:
            return neg;
        case KeyHintPart::Both:
            break;
    }
    if (pos.empty() || neg.empty()) return pos.empty() ? neg : pos;
    return first ? pos + "/" + neg : neg + "/" + pos;
}

void KeyHint::OnEnable() {
    Refresh();
}

void KeyHint::Refresh() {
    if (Text* t = GetObject().GetComponent<Text>()) t->SetText(Label());
}

}  // namespace slipway::ui
