// Once warmed up, the UI's per-frame work (reading pointers, hit tests, drags on held controls,
// spring-back, arrow placement) allocates nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "UiTestSupport.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/AxisSlider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/OffScreenIndicator.hpp"
#include "engine/ui/SteeringWheel.hpp"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation in this test binary; only the window below looks at the count. Kept out of
// line so the compiler pairs callers with these operators, not with the malloc/free inside them.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(size ? size : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return operator new(size, t);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace slipway;
using namespace slipway::ui;
using slipway::ui::test::UiScene;

namespace {

TEST(UiFrameCost, SteadyFramesDoNotAllocate) {
    UiScene ui;
    Object& panel = ui.Box("Panel", {960, 540}, {1920, 1080});
    for (int i = 0; i < 20; ++i) ui.Panel("Decor", {100.0f + 90 * i, 900}, {80, 80}, &panel);
    ui.Panel("Play", {960, 900}, {200, 100}, &panel).AddComponent<Button>();
    Object& left = ui.Box("Left", {400, 300}, {400, 80}, &panel);
    left.SetActive(false);
    auto* boom = left.AddComponent<AxisSlider>();
    boom->axisName = "Boom";
    boom->returnSpeed = 1.0f;
    left.SetActive(true);
    Object& wheelObject = ui.Box("Wheel", {1500, 300}, {400, 400}, &panel);
    wheelObject.SetActive(false);
    auto* wheel = wheelObject.AddComponent<SteeringWheel>();
    wheel->axisName = "Steer";
    wheelObject.SetActive(true);
    auto* arrows = ui.world.CreateObject("Arrows").AddComponent<OffScreenIndicator>();
    arrows->styles.resize(1);
    for (int i = 0; i < 8; ++i) {
        Object& t = ui.world.CreateObject("Target");
        t.transform().SetPosition({-1000.0f * i, 0, 1});
        arrows->AddTarget(t, 0);
    }
    const OffScreenIndicator::WorldToScreen flat = [](const Vec3& w) { return w; };

    // Two fingers down: one on the slider, one on the wheel; each frame they move a little.
    ui.Frame(1.0f / 60.0f, [](InputState& in) {
        in.OnTouch(1, PointerPhase::Began, {400, 300});
        in.OnTouch(2, PointerPhase::Began, {1700, 300});
    });
    auto step = [&](int i) {
        const float f = float(i % 20);
        Input::Current().BeginFrame(ui.clock += 1.0 / 60.0);
        Input::Current().OnTouch(1, PointerPhase::Moved, {400 + 5 * f, 300});
        Input::Current().OnTouch(2, PointerPhase::Moved, {1700, 300 + 5 * f});
        const long before = g_allocations.load();
        ui.events.BeginFrame();
        boom->Update();
        wheel->Update();
        ui.events.Raycast({960 + f, 900});
        arrows->ComputePlacements(flat, {1920, 1080});
        return g_allocations.load() - before;
    };
    for (int i = 0; i < 5; ++i) step(i);  // warm-up: first writes of each axis, scratch capacity
    long allocated = 0;
    for (int i = 5; i < 65; ++i) allocated += step(i);
    EXPECT_EQ(allocated, 0);
    EXPECT_TRUE(boom->IsHeld());
    EXPECT_TRUE(wheel->IsHeld());
}

}  // namespace
