#pragma once
// The clock's values for one engine context (Time is the static view over the current one).
#include <cstdint>

namespace slipway {

struct TimeState {
    float time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
    float levelLoadTime = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace slipway
