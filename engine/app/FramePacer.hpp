#pragma once
// FramePacer: keeps a windowed run at most at its frame rate (60 per second), because several of the
// game's motions are applied per frame; with vsync on it only waits when the display runs faster.
#include <chrono>

namespace slipway {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    explicit FramePacer(double framesPerSecond = 60.0);

    // Sleeps until the next frame is due and returns the seconds since the previous call (the first call
    // returns one frame period). A run that fell behind by more than a frame starts counting afresh
    // instead of rushing frames to catch up.
    double Wait();
    double Period() const { return m_period.count(); }

private:
    std::chrono::duration<double> m_period;
    Clock::time_point m_next;
    Clock::time_point m_last;
    bool m_started = false;
};

}  // namespace slipway
