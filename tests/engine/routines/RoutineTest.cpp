// Routines and delayed calls: synchronous start, waits under time scale 0, stopping rules.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/routines/Behaviour.hpp"
#include "engine/routines/RoutineRunner.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;

namespace {
// Routines on a Runner append numbers to steps, so the order of that list is the trace the tests
// compare. RoutineTest builds a new World with one object and one Runner, and its Frames helper
// advances the world by 0.1 s a frame. A test starts a routine or delayed call, runs some frames
// and checks what has happened so far. Time scale is global, so SetUp resets it before each test.
struct Runner : Behaviour {
    std::vector<int> steps;
    int fired = 0;
    void Fire() { ++fired; }
    // Registering Fire under its name is what lets Invoke and SendMessage find it from a string.
    static void Reflect(ComponentBuilder<Runner>& b) { SLIPWAY_METHOD(b, Fire); }

    // The index is stored before each wait and 100 marks a normal end, so a stopped routine can be
    // told from a finished one.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            steps.push_back(i);
            co_await NextFrame{};
        }
        steps.push_back(100);
    }
    Routine Scaled(float s) {
        co_await WaitSeconds{s};
        steps.push_back(1);
    }
    Routine Real(float s) {
        co_await WaitRealSeconds{s};
        steps.push_back(2);
    }
    // Awaiting another routine suspends this one until the child has run to its end.
    Routine Nested() {
        steps.push_back(10);
        co_await Frames(2);
        steps.push_back(11);
    }
};

struct RoutineTest : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        ComponentRegistry::Register<Runner>("Runner");
        obj = &world.CreateObject("o");
        r = obj->AddComponent<Runner>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(0.1f);
    }
    World world;
    Object* obj = nullptr;
    Runner* r = nullptr;
};
}  // namespace

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenOncePerFrame) {
    r->StartRoutine(r->Frames(3));
    EXPECT_EQ(r->steps, (std::vector<int>{0}));
    Frames(1);
    EXPECT_EQ(r->steps, (std::vector<int>{0, 1}));
    // Two frames add 2 and then 100; the third shows that a finished routine adds nothing more.
    Frames(3);
    EXPECT_EQ(r->steps, (std::vector<int>{0, 1, 2, 100}));
    EXPECT_EQ(RoutineRunner::For(world).RunningCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsOnly) {
    Time::SetTimeScale(0.0f);
    r->StartRoutine(r->Frames(2));
    r->StartRoutine(r->Scaled(0.25f));
    r->StartRoutine(r->Real(0.25f));
    Frames(5);  // 0.5 s of real time, no game time
    // NextFrame still advances at scale 0, giving 0 at the start, then 1 and 100. The real-time
    // wait ends on the third frame and adds 2, while the scaled wait adds nothing.
    EXPECT_EQ(r->steps, (std::vector<int>{0, 1, 100, 2}));
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    Time::SetTimeScale(1.0f);
    Frames(3);
    EXPECT_EQ(r->steps.back(), 1);
}

TEST_F(RoutineTest, NestedRoutineResumesParentAfterChildEnds) {
    r->StartRoutine(r->Nested());
    Frames(5);
    // Both 10 and the child's 0 are stored during the start itself; 11 has to wait for the child's
    // 100.
    EXPECT_EQ(r->steps, (std::vector<int>{10, 0, 1, 100, 11}));
}

TEST_F(RoutineTest, StopRulesForHandleDeactivationDisableAndDestroy) {
    RoutineHandle h = r->StartRoutine(r->Frames(100));
    r->StopRoutine(h);
    Frames(2);
    // The one step is from the synchronous start, before the handle was stopped.
    EXPECT_EQ(r->steps.size(), 1u);

    r->steps.clear();
    r->StartRoutine(r->Frames(100));
    r->SetEnabled(false);  // disabling alone keeps it going
    Frames(2);
    // One step at the start and one for each of two frames.
    EXPECT_EQ(r->steps.size(), 3u);
    obj->SetActive(false);
    obj->SetActive(true);  // off and on again within a frame still stops it
    Frames(2);
    EXPECT_EQ(r->steps.size(), 3u);

    obj->SetActive(false);
    LogCapture log;
    // Starting on an inactive object gives an empty handle and a log message.
    EXPECT_FALSE(r->StartRoutine(r->Frames(1)));
    EXPECT_TRUE(log.Contains("not active"));
    obj->SetActive(true);

    r->StartRoutine(r->Frames(100));
    world.Destroy(*obj);
    Frames(3);
    EXPECT_EQ(RoutineRunner::For(world).RunningCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsUseScaledTimeAndCancel) {
    r->Invoke(std::string_view("Fire"), 0.25f);
    int repeats = 0;
    r->InvokeRepeating("tick", 0.1f, 0.1f, [&] { ++repeats; });
    // At 0.2 s the 0.25 s call is not yet due. The five frames at scale 0 add no game time, and
    // one more frame reaches 0.3 s.
    Frames(2);
    EXPECT_EQ(r->fired, 0);
    Time::SetTimeScale(0.0f);
    Frames(5);
    EXPECT_EQ(r->fired, 0);
    Time::SetTimeScale(1.0f);
    Frames(1);
    EXPECT_EQ(r->fired, 1);
    EXPECT_TRUE(r->IsInvoking("tick"));
    r->CancelInvoke("tick");
    const int seen = repeats;
    Frames(3);
    EXPECT_EQ(repeats, seen);
    // Ticks fall due at 0.1, 0.2 and 0.3 s; asking for two leaves room for float rounding at the
    // last one.
    EXPECT_GE(seen, 2);
    EXPECT_FALSE(r->IsInvoking());
}

TEST(Messages, SendMessageReachesRegisteredMethodsAndHandlers) {
    slipway::test::ScopedEngineContext context;
    ComponentRegistry::Register<Runner>("Runner");
    World world;
    Object& o = world.CreateObject("o");
    auto* r = o.AddComponent<Runner>();
    int handled = 0;
    auto* other = o.AddComponent<Runner>();
    other->OnMessage("Ping", [&] { ++handled; });
    EXPECT_TRUE(o.SendMessage("Fire"));
    EXPECT_EQ(r->fired + other->fired, 2);
    EXPECT_TRUE(o.SendMessage("Ping"));
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(o.SendMessage("Nobody"));
}

TEST_F(RoutineTest, ConditionsMayOwnWhatTheyCaptureWhenNamed) {
    // Run under the sanitizers: a condition owning a shared_ptr must be freed exactly once.
    auto flag = std::make_shared<bool>(false);
    struct Local {
        // The flag is taken by value, so the coroutine frame owns a share of it. The steps are
        // only referenced and must outlive the routine.
        static Routine WaitFor(std::shared_ptr<bool> f, std::vector<int>& steps) {
            auto ready = [f] { return *f; };
            co_await WaitUntil{ready};
            steps.push_back(7);
            auto busy = [f] { return *f; };
            co_await WaitWhile{busy};
            steps.push_back(8);
        }
    };
    r->StartRoutine(Local::WaitFor(flag, r->steps));
    Frames(3);
    EXPECT_TRUE(r->steps.empty());
    *flag = true;
    // One frame ends the first wait and stores 7, then the second wait holds because the flag is
    // still true.
    Frames(1);
    EXPECT_EQ(r->steps, (std::vector<int>{7}));
    *flag = false;
    Frames(1);
    EXPECT_EQ(r->steps, (std::vector<int>{7, 8}));
    // The parameter and both lambda copies are gone with the finished routine, which leaves the
    // test's own pointer.
    EXPECT_EQ(flag.use_count(), 1);
}
