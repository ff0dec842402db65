#include "engine/core/Time.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace slipway {

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f)) {
        Log::Error("Time: time scale {} refused (must be 0 or more); keeping {}", scale, S().timeScale);
        return;
    }
    S().timeScale = scale;
}

void Time::SetFixedDeltaTime(float dt) {
    if (!(dt > 0.0f)) {
        Log::Error("Time: fixed step {} refused (must be above 0); keeping {}", dt, S().fixedDeltaTime);
        return;
    }
    S().fixedDeltaTime = dt;
}

void Time::BeginFrame(float unscaledDelta) {
    TimeState& s = S();
    unscaledDelta = std::max(0.0f, unscaledDelta);
    s.unscaledDeltaTime = unscaledDelta;
    s.unscaledTime += unscaledDelta;
    s.deltaTime = std::min(unscaledDelta, s.maximumDeltaTime) * s.timeScale;
    s.time += s.deltaTime;
    ++s.frameCount;
}

void Time::Reset() {
    S() = TimeState{};
}

}  // namespace slipway
