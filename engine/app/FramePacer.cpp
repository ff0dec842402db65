/*
 * Sleeps until deadlines spaced one period apart, so one frame's oversleep is not added to the
 * next.
 */
#include "engine/app/FramePacer.hpp"

#include <thread>

namespace slipway {

FramePacer::FramePacer(double framesPerSecond) : m_period(1.0 / framesPerSecond) {}

double FramePacer::Wait() {
    const auto period = std::chrono::duration_cast<Clock::duration>(m_period);
    if (!m_started) {
        m_started = true;
        m_last = Clock::now();
        m_next = m_last + period;
        return m_period.count();
    }
    auto now = Clock::now();
    if (now < m_next) {
        std::this_thread::sleep_until(m_next);
        now = Clock::now();
    }
    m_next += period;
    // At a 16.7 ms period, arriving 40 ms late leaves the advanced deadline 23.3 ms behind, so it
    // restarts from now.
    if (now - m_next > period) m_next = now + period;
    const double elapsed = std::chrono::duration<double>(now - m_last).count();
    m_last = now;
    return elapsed;
}

}  // namespace slipway
