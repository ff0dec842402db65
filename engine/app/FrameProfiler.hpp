#pragma once
// FrameProfiler: how a frame's time splits between physics, the immediate-mode GUI pass, drawing and the
// rest (game logic: input, components' updates, routines, animation, scene switching), measured by two
// probe systems that run first and last in each phase of the world's frame.
#include <chrono>
#include <functional>

#include "engine/core/World.hpp"

namespace slipway {

struct FrameTiming {
    double total = 0.0;    // seconds from the first system's BeginFrame to the last one's EndFrame
    double physics = 0.0;  // systems' fixed steps (the physics step and its callbacks), every step of the frame
    double gui = 0.0;      // BeginGUI to EndGUI, OnGUI included
    double render = 0.0;   // systems' Render phase: scene, UI and GUI drawing
    double Logic() const { return total - physics - gui - render; }
};

class FrameProfiler {
public:
    // Adds the probes to `world`; the profiler lives as long as the world.
    static FrameProfiler& Install(World& world);
    static FrameProfiler* Find(const World& world);

    const FrameTiming& Last() const { return m_last; }
    // Runs at the very end of the Render phase, before it is timed: a benchmark waits for the GPU here so
    // the drawing cost lands in `render` rather than in whatever waits for the GPU later.
    std::function<void()> afterRender;

private:
    friend class ProfilerProbe;
    using Clock = std::chrono::steady_clock;
    static double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

    FrameTiming m_current;
    FrameTiming m_last;
    Clock::time_point m_frameStart, m_phaseStart;
};

}  // namespace slipway
