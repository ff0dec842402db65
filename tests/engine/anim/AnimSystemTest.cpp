// The animation system's frame step: players join and leave as they start and stop, and a frame of
// steady playback allocates nothing.
#include <atomic>
#include <cstdlib>
#include <new>

#include "AnimTestSupport.hpp"

using namespace slipway;
using namespace slipway::animtest;

namespace {
// Opens the count only around the measured steps, so allocations made by the test framework, the
// rig and clip parsing stay out of it.
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_allocations{0};
}  // namespace

// Counts allocations. Every non-aligned global allocation function is replaced so that each pair
// stays matched (the sanitizer build checks that); g++ cannot see that malloc and free pair here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static void* CountedAlloc(std::size_t size) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the throwing forms of operator new would take for exhausted
    // memory, so an empty request asks for one byte.
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

// Two players run the same 0.5 second loop, and 40 steps of 0.125 take each through ten passes. A
// pass adds 1 through Quiet and 2 through Tally, so the count must rise by 2 * 10 * 3 = 60.
TEST_F(AnimTest, SteadyPlaybackAllocatesNothingPerFrame) {
    auto busy = Clip(R"({ "name": "busy", "length": 0.5, "wrap": "loop",
        "curves": [ { "property": "position.x", "keys": [[0, 0], [0.5, 1]] },
                    { "property": "rotation.z", "keys": [[0, 0], [0.5, 30]] },
                    { "property": "color.b", "keys": [[0, 0], [0.5, 1]] },
                    { "path": "Arm/Hook", "property": "Gauge.level", "keys": [[0, 0], [0.5, 1]] } ],
        "events": [ { "time": 0.1, "method": "Quiet" }, { "time": 0.3, "method": "Tally", "arg": 2 } ] })");
    Build({busy});
    Object& other = world.CreateObject("Other");
    other.AddComponent<Listener>();
    Animator* animator = other.AddComponent<Animator>();
    animator->clip = AssetOf(busy);
    AnimSystem& system = AnimSystem::For(world);
    EXPECT_EQ(system.PlayingCount(), 2u);
    // Four steps make one whole pass, so one-time work is done before counting starts and the
    // measured steps begin at a pass boundary.
    for (int i = 0; i < 4; ++i) system.Animate(0.125f);  // binds on the first step

    // The warm-up pass has already fired events, so only the difference from here is compared.
    const int before = Listener::quietCalls;
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 40; ++i) system.Animate(0.125f);
    // Closed before the expectations, which may allocate themselves.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0u);
    EXPECT_EQ(Listener::quietCalls - before, 2 * 10 * 3) << "both players' events kept firing";
}

TEST_F(AnimTest, PlayersLeaveTheSystemWhenTheyStopOrTheirObjectGoes) {
    auto once =
        Clip(R"({ "name": "once", "curves": [ { "property": "position.x", "keys": [[0, 0], [0.5, 1]] } ] })");
    Animation& a = Build({once});
    Object& second = world.CreateObject("Second");
    second.AddComponent<Animator>()->clip = AssetOf(once);
    AnimSystem& system = AnimSystem::For(world);
    EXPECT_EQ(system.PlayingCount(), 2u);
    // The clip gives no length, so its last key at 0.5 sets it, and this step reaches exactly the
    // end.
    Step(0.5f);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(system.PlayingCount(), 1u) << "a finished clip leaves; the animator holds its pose and stays";
    // The count is read after the end-of-frame step, once the destruction has been carried
    // through.
    world.Destroy(second);
    world.RunEndOfFrame();
    EXPECT_EQ(system.PlayingCount(), 0u);
    // A player that finished and left joins again when it is played.
    a.Play();
    EXPECT_EQ(system.PlayingCount(), 1u);
}
