#pragma once
// Slider: a value between minValue and maxValue that the player sets by pressing or dragging along
// the slider's rect. Every change runs onValueChanged; its content calls bound without a fixed
// argument receive the new value (see ValueEvent), code listeners read value().
#include "engine/core/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace slipway::ui {

enum class SliderDirection { LeftToRight = 0, RightToLeft, BottomToTop, TopToBottom };

}  // namespace slipway::ui

namespace slipway {
template <>
struct EnumNames<ui::SliderDirection> {
    static std::vector<EnumValue> Get() {
        return {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
    }
};
}  // namespace slipway

namespace slipway::ui {

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    ValueEvent onValueChanged;

    static void Reflect(ComponentBuilder<Slider>& b);

    // Always within min … max (rounded when wholeNumbers), even right after min or max were changed.
    float value() const { return Constrain(m_value); }
    // Runs onValueChanged when the constrained value differs from the current one.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { m_value = Constrain(v); }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float Constrain(float v) const;
    void SetFromPointer(const PointerEventData& e);

    float m_value = 0.0f;
};

}  // namespace slipway::ui
