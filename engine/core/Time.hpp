#pragma once
// Game time for the current frame. Scaled values follow the time scale (0 pauses the game); unscaled
// ones follow the wall clock or, headless, the fixed frame step. Values are frozen within a frame.
// Inside FixedUpdate, deltaTime() reads fixedDeltaTime(). Each engine context has its own clock.
#include <cstdint>

#include "engine/core/EngineContext.hpp"

namespace slipway {

class Time {
public:
    static float time() { return S().time; }
    static float timeSinceLevelLoad() { return S().time - S().levelLoadTime; }
    static float deltaTime() { return S().inFixedStep ? S().fixedDeltaTime : S().deltaTime; }
    static float unscaledTime() { return S().unscaledTime; }
    static float unscaledDeltaTime() { return S().unscaledDeltaTime; }
    static float realtimeSinceStartup() { return S().unscaledTime; }
    static float timeScale() { return S().timeScale; }
    static void SetTimeScale(float scale);
    static float fixedDeltaTime() { return S().fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt);
    static float maximumDeltaTime() { return S().maximumDeltaTime; }
    // Counts frames begun: 0 before the first frame, 1 during it.
    static uint64_t frameCount() { return S().frameCount; }
    static bool InFixedStep() { return S().inFixedStep; }

    // Frame loop only.
    static void BeginFrame(float unscaledDelta);
    static void SetInFixedStep(bool on) { S().inFixedStep = on; }
    static void MarkLevelLoaded() { S().levelLoadTime = S().time; }
    // Back to a fresh start (the application when it starts a run).
    static void Reset();

private:
    static TimeState& S() { return CurrentContext().time; }
};

}  // namespace slipway
