// Frame-loop cost: nanoseconds per trivial Update call and per spinning `Rotate` for 1k, 10k and 100k
// behaviours, the heap allocations of a frame with nothing to do, the time to build a 10k-object scene
// from its file, and the time to load and to clear scenes of 1k, 10k and 100k roots.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/routines/RoutineRunner.hpp"
#include "engine/scene/SceneDocument.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "game/machines/effects/Rotate.hpp"

namespace {
// Atomic because allocations may come from several threads. The idle-frame benchmark takes the
// difference of two reads, so what was allocated before its first read does not count.
std::atomic<long long> g_allocations{0};
}  // namespace

// Counting replacements of the global operators: g++ cannot see that new and delete below pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace slipway;

namespace {
// Cheap enough that the frame loop's own cost shows. Reflect exposes speed, which the generated
// scene text sets.
struct Spinner : Component {
    float angle = 0;
    float speed = 1;
    void Update() override { angle += speed * Time::deltaTime(); }
    static void Reflect(ComponentBuilder<Spinner>& b) {
        SLIPWAY_FIELD(b, angle);
        SLIPWAY_FIELD(b, speed);
    }
};

void BM_UpdateCalls(benchmark::State& state) {
    const int count = int(state.range(0));
    World world;
    RoutineRunner::For(world);
    for (int i = 0; i < count; ++i) world.CreateObject("o").AddComponent<Spinner>();
    world.RunFrame(1.0f / 60);  // Starts
    for (auto _ : state) world.RunFrame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * count);
    // Seconds per Update call (shown with an SI prefix: "2.3n" is 2.3 ns).
    state.counters["per_call"] = benchmark::Counter(
        double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateCalls)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RotateCalls(benchmark::State& state) {
    const int count = int(state.range(0));
    World world;
    RoutineRunner::For(world);
    for (int i = 0; i < count; ++i) {
        auto* r = world.CreateObject("o").AddComponent<game::Rotate>();
        r->coordinateAxis = game::CoordinateAxis::y;
        r->speed = 1.5f;
    }
    world.RunFrame(1.0f / 60);
    for (auto _ : state) world.RunFrame(1.0f / 60);
    state.counters["per_call"] = benchmark::Counter(
        double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RotateCalls)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameAllocations(benchmark::State& state) {
    World world;
    RoutineRunner::For(world);
    for (int i = 0; i < 1000; ++i) world.CreateObject("o").AddComponent<Spinner>();
    // Both warm-up frames must come before the counter is read, or set-up allocations would be
    // charged to idle frames.
    world.RunFrame(1.0f / 60);
    world.RunFrame(1.0f / 60);
    long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        world.RunFrame(1.0f / 60);
        ++frames;
    }
    // An average, so rare allocations show as fractions: 5 over 1,000 frames give 0.005.
    state.counters["allocs_per_frame"] = double(g_allocations.load() - before) / double(frames);
}
BENCHMARK(BM_IdleFrameAllocations);

std::string MakeSceneText(int objects) {
    std::string s = "{ \"objects\": [\n";
    for (int i = 0; i < objects; ++i) {
        if (i) s += ",\n";
        s += "{ \"name\": \"crate" + std::to_string(i) + "\", \"position\": [" + std::to_string(i % 100) +
             ", 0, " + std::to_string(i / 100) +
             "], \"components\": [ { \"type\": \"Spinner\", \"speed\": 2 } ] }";
    }
    return s + "\n] }";
}

void BM_InstantiateScene10k(benchmark::State& state) {
    const std::string text = MakeSceneText(10000);
    Log::SetLevel(LogLevel::Error);
    for (auto _ : state) {
        state.PauseTiming();
        World world;
        state.ResumeTiming();
        LoadReport report;
        auto doc = SceneDocument::FromString(text, "bench.json", report);
        auto roots = SceneLoader::Instantiate(world, *doc, report);
        benchmark::DoNotOptimize(roots.data());
        state.PauseTiming();
        if (roots.size() != 10000 || !report.Ok()) state.SkipWithError("scene did not load");
        // Empties the world while the clock is stopped, because its destructor runs at the closing
        // brace, after timing has resumed.
        world.ClearScene();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateScene10k)->Unit(benchmark::kMillisecond);

// Loading (building from a parsed file) and clearing a scene of N roots: both should grow linearly.
void BM_LoadAndClearScene(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string text = MakeSceneText(count);
    Log::SetLevel(LogLevel::Error);
    LoadReport parsed;
    auto doc = SceneDocument::FromString(text, "bench.json", parsed);
    double loadSeconds = 0, clearSeconds = 0;
    for (auto _ : state) {
        World world;
        LoadReport report;
        const auto t0 = std::chrono::steady_clock::now();
        auto roots = SceneLoader::Instantiate(world, *doc, report);
        const auto t1 = std::chrono::steady_clock::now();
        world.ClearScene();
        const auto t2 = std::chrono::steady_clock::now();
        loadSeconds += std::chrono::duration<double>(t1 - t0).count();
        clearSeconds += std::chrono::duration<double>(t2 - t1).count();
        if (roots.size() != size_t(count)) state.SkipWithError("scene did not load");
    }
    state.counters["load_ms"] = 1e3 * loadSeconds / double(state.iterations());
    state.counters["clear_ms"] = 1e3 * clearSeconds / double(state.iterations());
}
BENCHMARK(BM_LoadAndClearScene)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

struct Registrar {
    Registrar() {
        ComponentRegistry::Register<Spinner>("Spinner");
        ComponentRegistry::Register<game::Rotate>("Rotate");
    }
} g_registrar;
}  // namespace

BENCHMARK_MAIN();
