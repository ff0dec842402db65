// Callback order across creation, activation, deactivation, template copies and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;

namespace {
// The one log that all recorders append to, in call order, whichever object they sit on. It
// outlives the fixture, which is why SetUp clears it.
std::vector<std::string> g_calls;

// Logs each callback as "label.Callback". The template test needs both reflected fields to reach a
// copy: label names the copy's log entries, and buddy shows where its references point.
struct Recorder : Component {
    std::string label = "?";
    Ref<Object> buddy;
    static void Reflect(ComponentBuilder<Recorder>& b) {
        SLIPWAY_FIELD(b, label);
        SLIPWAY_FIELD(b, buddy);
    }
    void Say(const char* what) { g_calls.push_back(label + "." + what); }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

struct LifecycleTest : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        ComponentRegistry::Register<Recorder>("Recorder");
        g_calls.clear();
    }
    Recorder* Add(Object& o, const std::string& label, bool enabled = true) {
        auto r = std::make_unique<Recorder>();
        r->label = label;
        r->SetEnabled(enabled);
        auto* raw = r.get();
        o.AttachComponent(std::move(r));
        return raw;
    }
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
    World world;
};
}  // namespace

TEST_F(LifecycleTest, LoadedTreeWakesPreOrderAndStartsBeforeFirstUpdate) {
    auto root = world.NewDetached("root");
    Add(*root, "a");
    auto child = world.NewDetached("child");
    Add(*child, "b");
    Add(*child, "c", /*enabled=*/false);
    auto inactive = world.NewDetached("sleeper");
    inactive->SetActive(false);
    Add(*inactive, "d");
    // Detached trees are assembled by hand, as the scene loader does.
    world.Adopt(std::move(root));
    Object& r = *world.GetRoot(0);
    world.Adopt(std::move(child), &r);
    world.Adopt(std::move(inactive), &r);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake"}));

    world.RunFrame(1.0f / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ActivationSendsEnableAndDisableToChangedSubtreeOnly) {
    Object& top = world.CreateObject("top");
    Object& mid = world.CreateObject("mid", &top);
    Object& off = world.CreateObject("off", &mid);
    off.SetActive(false);
    Add(top, "t");
    Add(mid, "m");
    Add(off, "o");
    Take();
    world.RunFrame(0.016f);
    Take();

    top.SetActive(false);
    // o is missing because its object was already inactive, so its effective state did not change.
    EXPECT_EQ(Take(), (std::vector<std::string>{"t.OnDisable", "m.OnDisable"}));
    world.RunFrame(0.016f);
    EXPECT_TRUE(Take().empty());

    off.SetActive(true);  // parent still inactive: nothing wakes
    EXPECT_TRUE(Take().empty());
    top.SetActive(true);
    // "o" wakes for the first time; the others were started before and only re-enable.
    EXPECT_EQ(Take(), (std::vector<std::string>{"t.OnEnable", "m.OnEnable", "o.Awake", "o.OnEnable"}));
    world.RunFrame(0.016f);
    // t and m had their Start in the earlier frame and do not get a second one. o has just woken
    // for the first time, and its Start still comes ahead of all the updates.
    EXPECT_EQ(Take(), (std::vector<std::string>{"o.Start", "t.Update", "m.Update", "o.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsStartOnlyOnceEnabled) {
    Object& o = world.CreateObject("o");
    Recorder* r = Add(o, "r", false);
    world.RunFrame(0.016f);
    // Being disabled holds back OnEnable, Start and Update, but not Awake.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake"}));
    r->SetEnabled(true);
    world.RunFrame(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update"}));
    r->SetEnabled(false);
    r->SetEnabled(true);
    world.RunFrame(0.016f);
    // Switching off and on between two frames reports both changes, yet Start is not repeated.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable", "r.OnEnable", "r.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndReferencesReadEmptyAfterwards) {
    Object& o = world.CreateObject("o");
    Object& child = world.CreateObject("child", &o);
    Recorder* r = Add(o, "p");
    Add(child, "c");
    Ref<Object> objRef(&o);
    Ref<Object> childRef(&child);
    Ref<Recorder> compRef(r);
    world.RunFrame(0.016f);
    Take();

    world.Destroy(o);
    EXPECT_TRUE(objRef);  // still there for the rest of the frame
    // Runs just the end-of-frame step, so no Update entries mix with the teardown calls.
    world.RunEndOfFrame();
    // Teardown takes two passes over the tree, parent first in both: everything is disabled before
    // anything is destroyed.
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(world.rootCount(), 0u);
}

TEST_F(LifecycleTest, TemplateCopyWakesInsideTheCallAndRedirectsInternalReferences) {
    Object& tmpl = world.CreateObject("tmpl");
    Object& tChild = world.CreateObject("part", &tmpl);
    Object& outside = world.CreateObject("outside");
    tmpl.SetActive(false);
    Recorder* r = Add(tmpl, "copy");
    r->buddy = Ref<Object>(&tChild);
    Recorder* r2 = Add(tChild, "copyChild");
    r2->buddy = Ref<Object>(&outside);
    Take();

    Object& copy = world.Instantiate(tmpl);
    EXPECT_TRUE(Take().empty());  // the template was inactive, so is the copy
    copy.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"copy.Awake", "copy.OnEnable", "copyChild.Awake",
                                                "copyChild.OnEnable"}));

    tmpl.SetActive(true);
    Take();
    Object& live = world.Instantiate(tmpl, &outside);
    EXPECT_EQ(Take(), (std::vector<std::string>{"copy.Awake", "copy.OnEnable", "copyChild.Awake",
                                                "copyChild.OnEnable"}));
    auto* rc = live.GetComponent<Recorder>();
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(rc->buddy.Get(), live.GetChild(0));                                  // points into the copy
    EXPECT_EQ(live.GetChild(0)->GetComponent<Recorder>()->buddy.Get(), &outside);  // outside stays
    EXPECT_EQ(live.parent(), &outside);
}

TEST_F(LifecycleTest, CallbacksThatChangeTheTreeDuringAWalkAreWellDefined) {
    // A component that, while waking, creates a sibling and destroys another object.
    struct Meddler : Component {
        Object* victim = nullptr;
        void Awake() override {
            GetWorld().CreateObject("spawned", GetObject().parent());
            if (victim) GetWorld().Destroy(*victim);
            // Leaves the parent whose children are being walked. The sibling was created earlier
            // in this method, while parent() still gave the old parent, so "spawned" ends up under
            // top.
            GetObject().SetParent(nullptr);
        }
    };
    auto top = world.NewDetached("top");
    // Keeping top inactive delays Awake until victim has been set, which happens only after
    // AddComponent returns.
    top->SetActive(false);
    Object& t = world.Adopt(std::move(top));
    Object& a = world.CreateObject("a", &t);
    Object& b = world.CreateObject("b", &t);
    Add(b, "b");
    a.AddComponent<Meddler>()->victim = &b;
    Take();
    t.SetActive(true);
    // b still wakes although its destruction has been requested and a has left the list in front
    // of it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
    // The destroy asked for mid-walk lands at the end of the next frame, after b's first frame.
    world.RunFrame(0.016f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Start", "b.Update", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_NE(t.Find("spawned"), nullptr);
}

TEST_F(LifecycleTest, IdleComponentsLeaveTheFrameLists) {
    struct Idle : Component {};
    Object& o = world.CreateObject("o");
    for (int i = 0; i < 10; ++i) o.AddComponent<Idle>();
    Add(o, "busy");
    world.RunFrame(0.016f);
    world.RunFrame(0.016f);
    // Eleven components are attached, but Idle overrides no callback, so just the recorder is left
    // in the Update list. Nothing here overrides LateUpdate, hence the zero below.
    EXPECT_EQ(world.CallbackCount(FrameCallback::Update), 1u);
    EXPECT_EQ(world.CallbackCount(FrameCallback::LateUpdate), 0u);
}

TEST_F(LifecycleTest, SystemsMadeInsideAPhaseJoinBeforeTheNextOne) {
    struct Counter : WorldSystem {
        int frames = 0;
        void AfterUpdate() override { ++frames; }
    };
    struct Maker : WorldSystem {
        int made = 0;
        // Twenty AddSystem calls are made while the systems are being walked for BeginFrame, with
        // orders running from 0 down to -19.
        void BeginFrame() override {
            // Many systems created from inside a walk must not disturb it.
            for (int i = 0; i < 20; ++i) GetWorld().AddSystem<Counter>().order = -i;
            ++made;
        }
    };
    world.AddSystem<Maker>();
    world.RunFrame(0.016f);
    Counter* c = world.GetSystem<Counter>();
    ASSERT_NE(c, nullptr);
    // Exactly one: a system that joined a frame late would still read 0, and one walked twice
    // would read 2.
    EXPECT_EQ(c->frames, 1);  // joined after BeginFrame, in time for AfterUpdate
}

// A scene clear frees roots in order and in one pass: while a root says goodbye, the roots freed before it
// are gone from look-ups, the later ones and the survivors are still there, and a root made during the
// clear is kept.
TEST_F(LifecycleTest, ClearingASceneFreesRootsInOrderAndLookUpsSeeOnlyTheLiving) {
    struct Watcher : Component {
        std::vector<std::string>* seen = nullptr;
        void OnDestroy() override {
            if (!seen) return;  // the keeper outlives the test's list: the fixture's world destroys it later
            World& w = GetWorld();
            std::string s = GetObject().name() + ":";
            for (const char* n : {"first", "second", "third", "keeper"})
                s += w.FindObject(n, true) ? n[0] : '-';
            seen->push_back(s);
            if (GetObject().name() == "second") w.CreateObject("late");
        }
    };
    std::vector<std::string> seen;
    for (const char* n : {"first", "keeper", "second", "third"}) {
        Object& o = world.CreateObject(n);
        auto w = std::make_unique<Watcher>();
        w->seen = &seen;
        o.AttachComponent(std::move(w));
    }
    world.DontDestroyOnLoad(*world.FindObject("keeper"));
    world.ClearScene();
    EXPECT_EQ(seen, (std::vector<std::string>{"first:fstk", "second:-stk", "third:--tk"}));
    ASSERT_EQ(world.rootCount(), 2u);
    EXPECT_EQ(world.GetRoot(0)->name(), "keeper");
    EXPECT_EQ(world.GetRoot(1)->name(), "late");
    world.GetRoot(0)->GetComponent<Watcher>()->seen = nullptr;
}
