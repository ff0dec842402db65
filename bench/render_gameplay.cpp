// Frame time of the real gameplay scene (level 1) drawn at 1280x720 through SDL's offscreen driver, as a
// headless picture run draws it (software rendering, llvmpipe, on machines without a GPU), for each
// quality preset (`--quality low`, `medium`, `high`; shadows on as by default); and how each frame splits
// between drawing (the cameras' passes, then the UI and GUI over them; the GPU is waited for after each,
// so its work is counted where it was caused), physics, the GUI pass and the rest of the game logic.
// Reported as counters: median_ms, p99_ms, and the render (of it: scene), logic, physics and gui shares
// of the summed frame time, and the last frame's draw calls, triangles, shadow casters and culled draws.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/app/Application.hpp"
#include "engine/app/FrameProfiler.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/RenderSystem.hpp"
#include "game/GameComponents.hpp"

using namespace slipway;

namespace {
constexpr int kWarmUp = 30;

void BM_GameplayFrame(benchmark::State& state) {
    const int frames = int(state.range(0));
    char pattern[] = "/tmp/slipway-bench-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    for (auto _ : state) {
        AppOptions o;
        o.headless = true;
        o.scene = 4;
        o.frames = kWarmUp + frames;
        o.width = 1280;
        o.height = 720;
        o.screenshot = dir + "/last.png";  // a picture run is what opens the offscreen frame
        o.dataDir = dir + "/data";
        o.logLevel = LogLevel::Error;
        // Second argument: 0 `--quality low`, 1 `medium`, 2 `high`.
        constexpr const char* kQuality[] = {"low", "medium", "high"};
        o.quality = kQuality[std::clamp<std::int64_t>(state.range(1), 0, 2)];
        state.SetLabel(o.quality);
        // Another content folder can be measured, e.g. a copy with a scene changed to compare its cost.
        if (const char* content = std::getenv("SLIPWAY_BENCH_CONTENT")) o.contentDir = content;
        // SLIPWAY_BENCH_SSAO=off measures a preset without its ambient occlusion (=on: with it).
        if (const char* ao = std::getenv("SLIPWAY_BENCH_SSAO")) {
            o.ambientOcclusionGiven = true;
            o.ambientOcclusion = std::string_view(ao) == "off"  ? AppOptions::AmbientOcclusion::Off
                                 : std::string_view(ao) == "on" ? AppOptions::AmbientOcclusion::On
                                                                : AppOptions::AmbientOcclusion::Auto;
        }
        GameHooks hooks;
        hooks.registerComponents = [] { game::RegisterGameComponents(); };
        std::vector<FrameTiming> timings;
        RenderStats stats;
        hooks.checkExit = [&](World& world) -> std::optional<int> {
            if (const FrameProfiler* p = FrameProfiler::Find(world); p && Time::frameCount() > kWarmUp)
                timings.push_back(p->Last());
            stats = render::RenderSystem::For(world).Stats();
            return std::nullopt;
        };
        Application app(o);
        if (!app.Init(hooks)) {
            state.SkipWithError("the app could not start");
            return;
        }
        if (FrameProfiler* p = FrameProfiler::Find(app.GetWorld())) p->waitForGpu = [] { glFinish(); };
        app.Run(hooks);
        if (timings.empty()) {
            state.SkipWithError("no frames were timed (no offscreen OpenGL context?)");
            return;
        }
        std::vector<double> totals;
        FrameTiming sum;
        for (const FrameTiming& t : timings) {
            totals.push_back(t.total);
            sum.total += t.total;
            sum.render += t.render;
            sum.renderScene += t.renderScene;
            sum.physics += t.physics;
            sum.gui += t.gui;
        }
        std::sort(totals.begin(), totals.end());
        state.SetIterationTime(sum.total);
        state.counters["median_ms"] = totals[totals.size() / 2] * 1e3;
        state.counters["p99_ms"] = totals[std::min(totals.size() - 1, totals.size() * 99 / 100)] * 1e3;
        state.counters["render_share"] = sum.render / sum.total;
        state.counters["scene_share"] = sum.renderScene / sum.total;  // of which the cameras' passes
        state.counters["physics_share"] = sum.physics / sum.total;
        state.counters["gui_share"] = sum.gui / sum.total;
        state.counters["logic_share"] = sum.Logic() / sum.total;
        // The last frame's work: every draw (shadow pass included), the triangles the cameras' views drew,
        // the shadow map's casters and the mesh draws a view's culling left out.
        state.counters["draw_calls"] = stats.drawCalls;
        state.counters["triangles"] = stats.triangles;
        state.counters["shadow_casters"] = stats.shadowCasters;
        state.counters["culled"] = stats.culled;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameplayFrame)
    ->ArgNames({"frames", "quality"})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({300, 2})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
