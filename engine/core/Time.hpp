#pragma once
// Game time for the current frame. Scaled values follow the global time scale (0 pauses the game);
// unscaled ones follow the wall clock or, headless, the fixed frame step. Values are frozen within a
// frame. Inside FixedUpdate, deltaTime() reads fixedDeltaTime().
#include <cstdint>

namespace slipway {
namespace detail {
struct TimeState {
    float time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0;
    float timeScale = 1, fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3.0f;
    float levelLoadTime = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
};
}  // namespace detail

class Time {
public:
    static float time() { return s.time; }
    static float timeSinceLevelLoad() { return s.time - s.levelLoadTime; }
    static float deltaTime() { return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime; }
    static float unscaledTime() { return s.unscaledTime; }
    static float unscaledDeltaTime() { return s.unscaledDeltaTime; }
    static float realtimeSinceStartup() { return s.unscaledTime; }
    static float timeScale() { return s.timeScale; }
    static void SetTimeScale(float scale);
    static float fixedDeltaTime() { return s.fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt);
    static float maximumDeltaTime() { return s.maximumDeltaTime; }
    // Counts frames begun: 0 before the first frame, 1 during it.
    static uint64_t frameCount() { return s.frameCount; }
    static bool InFixedStep() { return s.inFixedStep; }

    // Frame loop only.
    static void BeginFrame(float unscaledDelta);
    static void SetInFixedStep(bool on) { s.inFixedStep = on; }
    static void MarkLevelLoaded() { s.levelLoadTime = s.time; }
    // Back to a fresh start (tests and a new world).
    static void Reset();

private:
    static inline detail::TimeState s{};
};

}  // namespace slipway
