#include "engine/app/FrameProfiler.hpp"

#include <climits>

namespace slipway {

// The first probe opens each phase's clock and owns the profiler; the last one closes it.
class ProfilerProbe : public WorldSystem {
public:
    ProfilerProbe(FrameProfiler* profiler, bool first) : m_profiler(profiler), m_first(first) {
        order = first ? INT_MIN : INT_MAX;
        if (first) m_owned.reset(profiler);
    }
    void BeginFrame() override {
        if (!m_first) return;
        m_profiler->m_current = {};
        m_profiler->m_frameStart = FrameProfiler::Clock::now();
    }
    void FixedStep(float) override { Mark(m_profiler->m_current.physics); }
    void BeginGUI() override {
        if (m_first) m_profiler->m_phaseStart = FrameProfiler::Clock::now();
    }
    void EndGUI() override { Mark(m_profiler->m_current.gui, false); }
    void Render() override {
        if (!m_first && m_profiler->afterRender) m_profiler->afterRender();
        Mark(m_profiler->m_current.render);
    }
    void EndFrame() override {
        if (m_first) return;
        m_profiler->m_current.total = FrameProfiler::Seconds(FrameProfiler::Clock::now() - m_profiler->m_frameStart);
        m_profiler->m_last = m_profiler->m_current;
    }
    FrameProfiler* Profiler() const { return m_profiler; }
    bool IsFirst() const { return m_first; }

private:
    void Mark(double& into, bool opens = true) {
        if (m_first) {
            if (opens) m_profiler->m_phaseStart = FrameProfiler::Clock::now();
            return;
        }
        into += FrameProfiler::Seconds(FrameProfiler::Clock::now() - m_profiler->m_phaseStart);
    }
    FrameProfiler* m_profiler;
    bool m_first;
    std::unique_ptr<FrameProfiler> m_owned;
};

FrameProfiler& FrameProfiler::Install(World& world) {
    if (FrameProfiler* existing = Find(world)) return *existing;
    auto* profiler = new FrameProfiler();
    world.AddSystem<ProfilerProbe>(profiler, true);
    world.AddSystem<ProfilerProbe>(profiler, false);
    return *profiler;
}

FrameProfiler* FrameProfiler::Find(const World& world) {
    const ProfilerProbe* probe = world.GetSystem<ProfilerProbe>();
    return probe ? probe->Profiler() : nullptr;
}

}  // namespace slipway
