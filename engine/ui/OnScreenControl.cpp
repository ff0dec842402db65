#include "engine/ui/OnScreenControl.hpp"

#include <cmath>

#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"

namespace slipway::ui {

int OnScreenControl::WriterId() const {
    // Object handle indices start at 1, clear of the input layer's reserved writers (0 and below).
    return int(GetObject().GetHandle().index);
}

float OnScreenControl::ReturnTowardZero(float value, float speed) {
    if (speed <= 0.0f) return 0.0f;
    const float step = speed * Time::unscaledDeltaTime();
    if (std::fabs(value) <= step) return 0.0f;
    return value > 0.0f ? value - step : value + step;
}

}  // namespace slipway::ui
