#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ValueEvent.hpp"

namespace slipway::ui {

void Slider::Reflect(ComponentBuilder<Slider>& b) {
    ReflectSelectable(b);
    SLIPWAY_FIELD(b, minValue);
    SLIPWAY_FIELD(b, maxValue);
    SLIPWAY_FIELD(b, wholeNumbers);
    SLIPWAY_FIELD(b, direction);
    b.Field<&Slider::m_value>("value");
    SLIPWAY_FIELD(b, onValueChanged);
    SLIPWAY_METHOD(b, SetValue);
    SLIPWAY_METHOD(b, SetNormalizedValue);
}

float Slider::Constrain(float v) const {
    // NaN would pass through std::clamp unchanged, so it is replaced first.
    if (std::isnan(v)) v = minValue;
    // std::clamp needs its lower bound first, and the limits can be reversed after Awake has run.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    // The old value is read constrained: if maxValue drops from 10 to 5 while 8 is stored, setting
    // 5 is no change and runs nothing.
    const float before = value();
    m_value = Constrain(v);
    if (m_value != before) InvokeWithValue(onValueChanged, m_value);
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    return range != 0.0f ? (value() - minValue) / range : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Awake() {
    if (maxValue < minValue) {
        Log::Error("Slider on '{}': maxValue {} is below minValue {}; swapping them", GetObject().name(),
                   maxValue, minValue);
        std::swap(minValue, maxValue);
    }
    m_value = Constrain(m_value);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    SetFromPointer(e);
}
void Slider::OnDrag(const PointerEventData& e) {
    SetFromPointer(e);
}

void Slider::SetFromPointer(const PointerEventData& e) {
    if (!IsInteractable()) return;
    auto r = RectTransform::CanvasRectOf(GetObject());
    if (!r) return;
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    const float length = r->Size()[axis];
    if (length <= 0.0f) return;
    float t = std::clamp((e.canvasPosition[axis] - r->min[axis]) / length, 0.0f, 1.0f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

}  // namespace slipway::ui
