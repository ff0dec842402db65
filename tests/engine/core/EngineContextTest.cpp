// Two engine contexts in one process: each with its own clock, handle table, current world and folder
// states, whichever one is current when a world runs or goes away.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ContextRef.hpp"
#include "engine/core/EngineContext.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;

namespace {

struct ClockReader : Component {
    std::vector<float> deltas;
    void Update() override { deltas.push_back(Time::deltaTime()); }
};

struct Controller : Component {
    static inline ContextRef<Controller> instance;
    void Awake() override {
        if (!instance) instance = this;
    }
};

struct Counter : ContextState {
    static inline int alive = 0;
    int value = 0;
    Counter() { ++alive; }
    ~Counter() override { --alive; }
};

}  // namespace

TEST(EngineContext, TwoWorldsKeepTheirOwnTimeHandlesAndCurrentWorld) {
    test::ScopedEngineContext first;
    EngineContext& a = first.Context();
    World worldA;
    Object& inA = worldA.CreateObject("in A");
    auto* readerA = inA.AddComponent<ClockReader>();
    const Ref<Object> refA(&inA);
    const size_t liveInA = HandleTable::LiveCount();

    test::ScopedEngineContext second;
    EngineContext& b = second.Context();
    ASSERT_NE(&a, &b);
    World worldB;
    Object& inB = worldB.CreateObject("in B");
    auto* readerB = inB.AddComponent<ClockReader>();
    const Ref<Object> refB(&inB);
    Time::SetTimeScale(2.0f);

    // B is current: it sees its own world and objects, and none of A's.
    EXPECT_EQ(&World::Current(), &worldB);
    EXPECT_EQ(refB.Get(), &inB);
    EXPECT_EQ(refA.Get(), nullptr) << "a handle of context A named something in context B";
    EXPECT_EQ(HandleTable::LiveCount(), liveInA);  // the same tree made in each, counted apart
    EXPECT_EQ(worldB.FindObject("in A"), nullptr);

    // A world runs in its own context even while the other one is current.
    for (int i = 0; i < 3; ++i) worldA.RunFrame(0.1f);
    worldB.RunFrame(0.25f);
    EXPECT_EQ(readerA->deltas, (std::vector<float>{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(readerB->deltas, (std::vector<float>{0.5f}));
    EXPECT_EQ(Time::frameCount(), 1u);
    EXPECT_FLOAT_EQ(Time::time(), 0.5f);
    EXPECT_EQ(&GetCurrentContext()->time, &b.time);
    {
        ContextScope inContextA(a);
        EXPECT_EQ(&World::Current(), &worldA);
        EXPECT_EQ(Time::frameCount(), 3u);
        EXPECT_FLOAT_EQ(Time::time(), 0.3f);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(refA.Get(), &inA);
        EXPECT_EQ(refB.Get(), nullptr);
    }

    // Destroying in one world leaves the other's objects alone.
    {
        ContextScope inContextA(a);
        worldA.Destroy(inA);
    }
    worldA.RunFrame(0.1f);
    {
        ContextScope inContextA(a);
        EXPECT_EQ(refA.Get(), nullptr);
        EXPECT_EQ(HandleTable::LiveCount(), liveInA - 2);  // the object and its component
    }
    EXPECT_EQ(refB.Get(), &inB);
    EXPECT_EQ(HandleTable::LiveCount(), liveInA);
}

TEST(EngineContext, AWorldGoneWhileAnotherContextIsCurrentFreesItsOwnHandles) {
    test::ScopedEngineContext first;
    EngineContext& a = first.Context();
    auto worldA = std::make_unique<World>();
    worldA->CreateObject("parent").AddComponent<ClockReader>();
    test::ScopedEngineContext second;
    World worldB;
    const Ref<Object> kept(&worldB.CreateObject("kept"));
    worldA.reset();
    EXPECT_EQ(a.handles.LiveCount(), 0u);
    EXPECT_EQ(a.world, nullptr);
    EXPECT_EQ(kept.Get()->name(), "kept");
    EXPECT_EQ(&World::Current(), &worldB);
}

TEST(EngineContext, FolderStatesAreMadeOnFirstUseOncePerContextAndGoWithIt) {
    const int before = Counter::alive;
    {
        test::ScopedEngineContext first;
        EXPECT_EQ(first.Context().Find<Counter>(), nullptr);
        CurrentContext().State<Counter>().value = 7;
        EXPECT_EQ(&CurrentContext().State<Counter>(), first.Context().Find<Counter>());
        {
            test::ScopedEngineContext second;
            EXPECT_EQ(CurrentContext().State<Counter>().value, 0);
            EXPECT_EQ(Counter::alive, before + 2);
        }
        EXPECT_EQ(Counter::alive, before + 1);
        EXPECT_EQ(CurrentContext().State<Counter>().value, 7);
    }
    EXPECT_EQ(Counter::alive, before);
}

TEST(EngineContext, TheScopedContextPutsBackTheOneBeforeItWithItsValues) {
    EngineContext* outer = GetCurrentContext();
    const float scale = Time::timeScale();
    {
        test::ScopedEngineContext scoped;
        EXPECT_EQ(GetCurrentContext(), &scoped.Context());
        Time::SetTimeScale(0.25f);
        World world;
        world.RunFrame(0.1f);
        EXPECT_EQ(Time::frameCount(), 1u);
    }
    EXPECT_EQ(GetCurrentContext(), outer);
    EXPECT_EQ(Time::timeScale(), scale);
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

TEST(EngineContext, CreateMakesTheFirstCurrentAndDestroyUnsetsIt) {
    EngineContext* outer = GetCurrentContext();
    SetCurrentContext(nullptr);
    EngineContext* made = CreateContext();
    EXPECT_EQ(GetCurrentContext(), made);
    EngineContext* other = CreateContext();
    EXPECT_EQ(GetCurrentContext(), made);
    DestroyContext(other);
    EXPECT_EQ(GetCurrentContext(), made);
    DestroyContext();
    EXPECT_EQ(GetCurrentContext(), nullptr);
    // With none current the facades use the process's own context.
    EXPECT_EQ(&CurrentContext(), &CurrentContext());
    SetCurrentContext(outer);
}

TEST(EngineContext, TheOneControllerOfAGameIsOnePerContext) {
    test::ScopedEngineContext first;
    World worldA;
    auto* inA = worldA.CreateObject("game").AddComponent<Controller>();
    EXPECT_EQ(Controller::instance.Get(), inA);
    {
        test::ScopedEngineContext second;
        EXPECT_FALSE(Controller::instance) << "a fresh context starts without the other's controller";
        World worldB;
        auto* inB = worldB.CreateObject("game").AddComponent<Controller>();
        EXPECT_EQ(Controller::instance.Get(), inB);
        const Ref<Controller> asRef = Controller::instance;
        EXPECT_EQ(asRef.Get(), inB);
    }
    EXPECT_EQ(Controller::instance.Get(), inA);
    worldA.Destroy(inA->GetObject());
    worldA.RunFrame(0.1f);
    EXPECT_EQ(Controller::instance, nullptr);
}
