#pragma once
// KeyHint: a label naming the keys that work a control, read from the input map as it is bound: "Z/X"
// beside a crane slider, "A/D" by the wheel, "W" on the accelerator. It names an axis (both ends, or one)
// or a button; with neither set it labels the axis of the AxisSlider or SteeringWheel on its parent.
// Mouse buttons are left out; with no key bound the label is empty.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"

namespace slipway::ui {

enum class KeyHintPart { Both = 0, Positive = 1, Negative = 2 };

}  // namespace slipway::ui

namespace slipway {
template <>
struct EnumNames<ui::KeyHintPart> {
    static std::vector<EnumValue> Get() { return {{"Both", 0}, {"Positive", 1}, {"Negative", 2}}; }
};
}  // namespace slipway

namespace slipway::ui {

class KeyHint : public Component {
public:
    std::string axisName;
    std::string buttonName;
    KeyHintPart part = KeyHintPart::Both;
    // Both ends: "positive/negative" (a vertical slider reads top first) or, off, "negative/positive"
    // (left first). Labels of a parent's control choose by its direction.
    bool positiveFirst = true;

    static void Reflect(ComponentBuilder<KeyHint>& b);
    void OnEnable() override;
    // Shows the label for the map as it is now (the player's bindings changed).
    void Refresh();

    // The label for the current map, as shown.
    std::string Label() const;
    // Short key names for labels ("Ctrl", "Enter", "Esc").
    static std::string ShortName(std::string_view keyName);

    // `text` with each {name} replaced by the keys the current map binds, as the HUD's labels name them,
    // so a written instruction follows the player's bindings: {Fire1} a button's key ("Space"), {CraneHoist}
    // both ends of an axis positive first ("Z/X", as a vertical slider's label reads), {Horizontal-+}
    // negative first ("A/D", as the wheel's), {CraneHoist+} or {CraneHoist-} one end ("Z", "X"). A name
    // with no key bound reads "no key". A name the map does not know stays as written, braces dropped,
    // and is added to `unknown`.
    static std::string Expand(std::string_view text, std::vector<std::string>* unknown = nullptr);
};

}  // namespace slipway::ui
