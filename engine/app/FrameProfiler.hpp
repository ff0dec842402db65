#pragma once
// FrameProfiler: how a frame's time splits between physics, the immediate-mode GUI pass, drawing (the 3D
// scene apart from the UI and GUI drawn over it) and the rest (game logic: input, components' updates,
// routines, animation, scene switching), measured by probe systems that run first and last in each phase
// of the world's frame, and one between the scene's drawing and the UI's.
#include <chrono>
#include <functional>

#include "engine/core/World.hpp"

namespace slipway {

struct FrameTiming {
    double total = 0.0;  // seconds from the first system's BeginFrame to the last one's EndFrame
    double physics =
        0.0;           // systems' fixed steps (the physics step and its callbacks), every step of the frame
    double gui = 0.0;  // BeginGUI to EndGUI, OnGUI included
    double render = 0.0;       // systems' Render phase: scene, UI and GUI drawing
    double renderScene = 0.0;  // the part of `render` before the UI painter: the cameras' passes
    double Logic() const { return total - physics - gui - render; }
};

class FrameProfiler {
public:
    // Adds the probes to `world`; the profiler lives as long as the world.
    static FrameProfiler& Install(World& world);
    static FrameProfiler* Find(const World& world);

    const FrameTiming& Last() const { return m_last; }
    // Runs where the render phase is timed (after the scene's passes and at the end): a benchmark waits
    // for the GPU here so the drawing cost lands where it was caused rather than wherever the GPU is
    // waited for later.
    std::function<void()> waitForGpu;

private:
    friend class ProfilerProbe;
    using Clock = std::chrono::steady_clock;
    static double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

    FrameTiming m_current;
    FrameTiming m_last;
    Clock::time_point m_frameStart, m_phaseStart;
};

}  // namespace slipway
