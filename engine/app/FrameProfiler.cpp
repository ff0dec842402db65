/*
 * Times a world's frame with three probe systems that share one profiler. In each timed phase the
 * first probe stamps the start and the last adds the time elapsed since; the middle one separates
 * scene drawing from the UI. The last probe's EndFrame copies the finished figures to m_last, so
 * readers never see a half-measured frame.
 */
#include "engine/app/FrameProfiler.hpp"

#include <climits>

#include "engine/app/UiRenderSystem.hpp"
#include "engine/render/RenderSystem.hpp"

namespace slipway {

// The first probe opens each phase's clock and owns the profiler; the last one closes it. The middle one
// only reads the render phase's clock between the scene's passes and the UI.
class ProfilerProbe : public WorldSystem {
public:
    enum class Role { First, Middle, Last };
    ProfilerProbe(FrameProfiler* profiler, Role role) : m_profiler(profiler), m_role(role) {
        // With the scene at order 0 and the UI at 100, the middle probe lands at 50, between them.
        order = role == Role::First    ? INT_MIN
                : role == Role::Middle ? (render::RenderSystem::kOrder + UiRenderSystem::kOrder) / 2
                                       : INT_MAX;
        // One probe alone owns the profiler, so it is freed once, with the world's systems.
        if (role == Role::First) m_owned.reset(profiler);
    }
    void BeginFrame() override {
        if (m_role != Role::First) return;
        m_profiler->m_current = {};
        m_profiler->m_frameStart = Now();
    }
    // A frame may hold several fixed steps; Mark adds, so their times sum up.
    void FixedStep(float) override { Mark(m_profiler->m_current.physics); }
    void BeginGUI() override {
        if (m_role == Role::First) m_profiler->m_phaseStart = Now();
    }
    void EndGUI() override { Mark(m_profiler->m_current.gui); }
    void Render() override {
        // Waiting before the clock is read counts queued GPU work in the figure.
        if (m_role != Role::First && m_profiler->waitForGpu) m_profiler->waitForGpu();
        if (m_role == Role::Middle) {
            // Leaves m_phaseStart untouched, so the last probe's render time still includes the
            // scene.
            m_profiler->m_current.renderScene = FrameProfiler::Seconds(Now() - m_profiler->m_phaseStart);
            return;
        }
        Mark(m_profiler->m_current.render);
    }
    void EndFrame() override {
        if (m_role != Role::Last) return;
        m_profiler->m_current.total = FrameProfiler::Seconds(Now() - m_profiler->m_frameStart);
        m_profiler->m_last = m_profiler->m_current;
    }
    FrameProfiler* Profiler() const { return m_profiler; }

private:
    static FrameProfiler::Clock::time_point Now() { return FrameProfiler::Clock::now(); }
    // Does nothing for the middle probe.
    void Mark(double& into) {
        if (m_role == Role::First)
            m_profiler->m_phaseStart = Now();
        else if (m_role == Role::Last)
            into += FrameProfiler::Seconds(Now() - m_profiler->m_phaseStart);
    }
    FrameProfiler* m_profiler;
    Role m_role;
    std::unique_ptr<FrameProfiler> m_owned;
};

// A repeated call returns the installed profiler instead of adding more probes.
FrameProfiler& FrameProfiler::Install(World& world) {
    if (FrameProfiler* existing = Find(world)) return *existing;
    auto* profiler = new FrameProfiler();
    world.AddSystem<ProfilerProbe>(profiler, ProfilerProbe::Role::First);
    world.AddSystem<ProfilerProbe>(profiler, ProfilerProbe::Role::Middle);
    world.AddSystem<ProfilerProbe>(profiler, ProfilerProbe::Role::Last);
    return *profiler;
}

FrameProfiler* FrameProfiler::Find(const World& world) {
    const ProfilerProbe* probe = world.GetSystem<ProfilerProbe>();
    return probe ? probe->Profiler() : nullptr;
}

}  // namespace slipway
