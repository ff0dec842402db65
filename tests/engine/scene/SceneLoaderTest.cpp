// Scene files: fields of every kind, references, prefab instances with overrides, and errors that
// name the file and the JSON pointer without stopping the load.
#include <gtest/gtest.h>

#include "SceneTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/ContentValidator.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/SceneManager.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;
using namespace slipway::test;

namespace {
struct SceneLoaderTest : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override { UseTestContent(); }
    World world;
    LoadReport report;
};
}  // namespace

TEST_F(SceneLoaderTest, ReadsEveryFieldKindAndResolvesReferencesBeforeAwake) {
    // Object "a" refers to "b" before "b" appears in the text, so these are forward references:
    // they cannot be resolved while "a" is being read, only once the objects after it exist.
    const char* text = R"({
      // comments are allowed
      "objects": [
        { "id": "a", "name": "A", "tag": "Parking", "layer": "Ground", "position": [1, 2, 3], "rotation": [0, 90, 0],
          "components": [ { "type": "Probe", "id": "pa", "label": "alpha", "count": 3, "speed": 2.5, "flag": true,
                            "tint": "#ff000080", "mode": "Fast", "buddy": { "ref": "b" }, "peer": { "ref": "b" },
                            "route": [ { "at": [1, 0, 0], "wait": 2 }, { "at": [0, 0, 5] } ],
                            "items": [ { "ref": "b" }, { "path": "/A/Child" }, null ],
                            "onDone": [ { "target": { "ref": "b" }, "component": "Probe", "method": "Receive", "arg": 42 },
                                        { "target": { "path": "/A/Child" }, "component": "Object", "method": "SetActive", "arg": false } ] } ],
          "children": [ { "name": "Child" } ] },
        { "id": "b", "name": "B", "active": false, "components": [ { "type": "Probe", "enabled": false } ] }
      ]
    })";
    auto roots = SceneLoader::LoadFromString(world, text, "inline.json", report);
    ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
    ASSERT_EQ(roots.size(), 2u);
    Object& a = *roots[0];
    auto* p = a.GetComponent<Probe>();
    EXPECT_EQ(a.tag(), "Parking");
    // The file gives the layer by name and the object holds a number. The match depends on the
    // layer table that UseTestContent loads, so changing that table can break this line.
    EXPECT_EQ(a.layer(), 9);
    EXPECT_NEAR(a.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(p->label, "alpha");
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(p->tint.a, 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(p->mode, Mode::Fast);
    EXPECT_EQ(p->buddy.Get(), roots[1]);
    // buddy and peer hold the same reference to "b" in the file. The type of the field decides the
    // result: Ref<Object> gets the object, Ref<Probe> gets the Probe on it.
    EXPECT_EQ(p->peer.Get(), roots[1]->GetComponent<Probe>());
    ASSERT_EQ(p->route.size(), 2u);
    EXPECT_FLOAT_EQ(p->route[1].at.z, 5.0f);
    // Child has no id in the file, so it can only be reached by its path, which starts at a root
    // object and goes down by name.
    EXPECT_EQ(p->items[1].Get(), a.GetChild(0));
    // A null entry gives an empty reference but keeps its place in the list, so later indexes do
    // not shift.
    EXPECT_FALSE(p->items[2]);
    EXPECT_EQ(p->seenBuddyAtAwake, "B");  // references are in place when Awake runs
    EXPECT_FALSE(roots[1]->activeSelf());
    EXPECT_EQ(roots[1]->GetComponent<Probe>()->awakeCount, 0);  // inactive: not woken yet

    // One Invoke runs both bindings. The first passes 42 to Receive on b's Probe, although b is
    // inactive and that Probe is disabled. The second names "Object" as its component, which means
    // the target object itself, and switches Child off.
    p->onDone.Invoke();
    EXPECT_EQ(roots[1]->GetComponent<Probe>()->received, 42);
    EXPECT_FALSE(a.GetChild(0)->activeSelf());
}

TEST_F(SceneLoaderTest, ErrorsNameFileAndPointerAndKeepDefaults) {
    struct Case {
        const char* components;
        const char* pointer;
        const char* fragment;
    };
    const Case cases[] = {
        {R"([{ "type": "Nope" }])", "/objects/0/components/0/type", "unknown component type 'Nope'"},
        {R"([{ "type": "Probe", "cuont": 1 }])", "/objects/0/components/0/cuont", "no field 'cuont'"},
        {R"([{ "type": "Probe", "count": "ten" }])", "/objects/0/components/0/count",
         "expected a whole number"},
        {R"([{ "type": "Probe", "count": 4294967297 }])", "/objects/0/components/0/count",
         "expected a whole number from -2147483648 to 2147483647"},
        {R"([{ "type": "Probe", "count": 1e400 }])", "/objects/0/components/0/count", "out of range"},
        {R"([{ "type": "Probe", "speed": 1e300 }])", "/objects/0/components/0/speed",
         "within a float's range"},
        {R"([{ "type": "Probe", "limits": [600, 1e30] }])", "/objects/0/components/0/limits/1",
         "expected a number from 1 to 86400"},
        {R"([{ "type": "Probe", "mode": "Warp" }])", "/objects/0/components/0/mode",
         "one of Off, Slow, Fast"},
        {R"([{ "type": "Probe", "buddy": { "ref": "ghost" } }])", "/objects/0/components/0/buddy",
         "dangling reference"},
        {R"([{ "type": "Probe", "route": [ { "at": [1, 2] } ] }])", "/objects/0/components/0/route/0/at",
         "expected [x, y, z]"},
        {R"([{ "type": "Probe", "onDone": [ { "target": { "ref": "o" }, "component": "Probe", "method": "Fly" } ] }])",
         "/objects/0/components/0/onDone/0/method", "no bindable method 'Fly'"},
    };
    for (const Case& c : cases) {
        LoadReport r;
        r.logErrors = false;
        const std::string text = std::string(R"({ "objects": [ { "id": "o", "name": "O", "components": )") +
                                 c.components + " } ] }";
        World w;
        auto roots = SceneLoader::LoadFromString(w, text, "bad.json", r);
        ASSERT_FALSE(r.Ok()) << c.components;
        const LoadError& e = r.Errors().front();
        EXPECT_EQ(e.file, "bad.json");
        EXPECT_EQ(e.pointer, c.pointer) << e.ToString();
        EXPECT_NE(e.message.find(c.fragment), std::string::npos) << e.ToString();
        ASSERT_EQ(roots.size(), 1u);  // the object is still built
        if (auto* p = roots[0]->GetComponent<Probe>()) {
            EXPECT_EQ(p->count, 0);
        }
    }
    // An object's own properties: a layer beyond 31 is refused, not wrapped; far too deep a tree is cut.
    {
        LoadReport r;
        r.logErrors = false;
        auto roots = SceneLoader::LoadFromString(
            world, R"({ "objects": [ { "name": "L", "layer": 4294967297, "position": [1, 1e400, 2] } ] })",
            "bad.json", r);
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(roots[0]->layer(), 0);
        ASSERT_EQ(r.Errors().size(), 3u);  // the number, the position it left short, the layer
        EXPECT_EQ(r.Errors()[0].pointer, "/objects/0/position/1");
        EXPECT_EQ(r.Errors()[1].pointer, "/objects/0/layer");
        EXPECT_EQ(r.Errors()[2].pointer, "/objects/0/position");
    }
    for (int depth : {9000, 129}) {
        std::string text = R"({ "objects": [ )";
        for (int i = 0; i < depth; ++i) text += R"({ "children": [ )";
        for (int i = 0; i < depth; ++i) text += "] }";
        text += "] }";
        LoadReport r;
        r.logErrors = false;
        EXPECT_TRUE(SceneLoader::LoadFromString(world, text, "deep.json", r).empty()) << depth;
        ASSERT_EQ(r.Errors().size(), 1u) << depth;
        EXPECT_NE(r.Errors()[0].message.find("deeper than 256 levels"), std::string::npos)
            << r.Errors()[0].ToString();
    }
    LoadReport syntax;
    syntax.logErrors = false;
    SceneLoader::LoadFromString(world, "{ \"objects\": [ {,] }", "broken.json", syntax);
    ASSERT_FALSE(syntax.Ok());
    EXPECT_NE(syntax.Errors()[0].ToString().find("broken.json:/objects/0: not valid JSON at line 1"),
              std::string::npos);
}

TEST_F(SceneLoaderTest, PrefabInstancesKeepInnerReferencesAndTakeOverrides) {
    SceneManager& sm = SceneManager::For(world);
    // The build list must be loaded first, since LoadSceneNow picks a scene by its index in that
    // list.
    ASSERT_TRUE(sm.LoadBuildList());
    ASSERT_TRUE(sm.LoadSceneNow(1));
    Object* crane = world.FindByPath("Level/Crane");
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(crane->tag(), "Player");
    Object* hook = crane->Find("Hook");
    auto* craneProbe = crane->GetComponent<Probe>();
    auto* hookProbe = hook->GetComponent<Probe>();
    // The crane and its hook refer to each other, so this covers references up and down the
    // hierarchy. Comparing pointers proves that they lead to the objects of this very instance and
    // not to some other copy.
    EXPECT_EQ(craneProbe->buddy.Get(), hook);
    EXPECT_EQ(hookProbe->buddy.Get(), crane);
    EXPECT_EQ(hookProbe->peer.Get(), craneProbe);
    // This label and the tag above come from the scene and prefab files in the test data, so an
    // edit there must be matched here.
    EXPECT_EQ(hookProbe->label, "hook2");
    EXPECT_NEAR(hook->transform().position().y, -2.0f, 1e-5f);
}

TEST_F(SceneLoaderTest, SurvivorsKeepTheirStateAcrossLoadsWhileTheRestIsRebuilt) {
    SceneManager& sm = SceneManager::For(world);
    ASSERT_TRUE(sm.LoadBuildList());
    ASSERT_TRUE(sm.LoadSceneNow(0));
    Object* keeper = world.FindObject("Keeper");
    ASSERT_NE(keeper, nullptr);
    // A value that differs from the loaded one tells the surviving object from a freshly built
    // copy.
    keeper->GetComponent<Probe>()->count = 99;  // changed at run time
    // A Ref turns false once its object is destroyed. A raw pointer would dangle after the load
    // and could not be tested.
    Ref<Object> oldLevel(world.FindObject("Level"));

    sm.LoadScene(1);
    // LoadScene is given a frame before its result is checked, while LoadSceneNow above is checked
    // straight away.
    world.RunFrame(0.016f);
    EXPECT_FALSE(oldLevel);
    EXPECT_EQ(world.FindObject("Keeper"), keeper);
    EXPECT_EQ(keeper->GetComponent<Probe>()->count, 99);
    EXPECT_EQ(world.FindObject("Level")->GetComponent<Probe>()->label, "second");
    EXPECT_EQ(sm.activeSceneIndex(), 1);

    sm.LoadScene(0);  // the keeper's scene again: the new copy lives alongside, as in any engine
    world.RunFrame(0.016f);
    // Two objects may now be called Keeper, and the lookup by name must still give the old one.
    EXPECT_EQ(world.FindObject("Keeper"), keeper);
}

TEST_F(SceneLoaderTest, AsyncLoadReportsProgressAndActivatesOnce) {
    SceneManager& sm = SceneManager::For(world);
    ASSERT_TRUE(sm.LoadBuildList());
    ASSERT_TRUE(sm.LoadSceneNow(0));
    int loads = 0;
    sm.sceneLoaded.push_back([&](int) { ++loads; });
    sm.waitForAsyncAtEndOfFrame = true;
    auto op = sm.LoadSceneAsync(1);
    // Activation is held back before the first frame runs, so the load cannot finish before the
    // checks on the waiting state.
    op->allowSceneActivation = false;
    float last = 0;
    // Progress of 0.9 means loaded but not activated. The limit of 200 frames keeps a load that
    // never gets there from hanging the test.
    for (int i = 0; i < 200 && op->progress() < 0.9f; ++i) {
        world.RunFrame(0.016f);
        EXPECT_GE(op->progress(), last);
        last = op->progress();
    }
    EXPECT_FALSE(op->isDone());
    // While activation is held, the old scene stays in place and can still be searched.
    EXPECT_EQ(world.FindObject("Level")->GetComponent<Probe>()->label, "first");
    op->allowSceneActivation = true;
    world.RunFrame(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    // The extra frames give a repeated activation time to show up, which would raise loads to 2.
    for (int i = 0; i < 3; ++i) world.RunFrame(0.016f);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(world.FindObject("Level")->GetComponent<Probe>()->label, "second");
}

TEST_F(SceneLoaderTest, ValidatorChecksEveryBuildSceneAndPrefabWithoutRunningThem) {
    LoadReport r;
    // The result counts the scenes and prefabs checked, so it changes when one is added to the
    // test data or its build list.
    EXPECT_EQ(ContentValidator::ValidateAll(r), 3);
    EXPECT_TRUE(r.Ok()) << (r.Ok() ? "" : r.Errors().front().ToString());
}

TEST_F(SceneLoaderTest, ContentPathsCannotLeaveTheContentFolder) {
    LogCapture log;
    EXPECT_FALSE(Content::Resolve("../secret.json"));
    EXPECT_FALSE(Content::Resolve("/etc/passwd"));
    // What counts is where the path ends up, not whether it contains "..": this one comes out as
    // build.json inside the folder.
    EXPECT_TRUE(Content::Resolve("scenes/../build.json"));
    EXPECT_TRUE(log.Contains("leaves the content folder"));
}

TEST_F(SceneLoaderTest, HostileInputFoundByFuzzingIsAnErrorNotACrash) {
    // In order: an event target with neither "ref" nor "path", a number whose exponent no double
    // can hold, a count above the int limit of 2147483647, and a string given for "survive".
    const char* inputs[] = {
        R"({ "objects": [ { "components": [ { "type": "Probe", "onDone": [ { "target": { "naf": "b" }, "method": "Receive" } ] } ] } ] })",
        R"({ "objects": [ 777777777777777777777E77777777777020 ] })",
        R"({ "objects": [ { "components": [ { "type": "Probe", "count": 99999999999 } ] } ] })",
        R"({ "objects": [ { "name": "K", "survive": "Level" } ] })",
    };
    for (const char* text : inputs) {
        LoadReport r;
        r.logErrors = false;
        World w;
        SceneLoader::LoadFromString(w, text, "hostile.json", r);
        EXPECT_FALSE(r.Ok()) << text;
    }
}

TEST_F(SceneLoaderTest, ValueEventsMayBindOneArgumentMethodsWithoutAFixedArgument) {
    struct Knob : Component {
        ValueEvent changed;
        Event pressed;
        static void Reflect(ComponentBuilder<Knob>& b) {
            SLIPWAY_FIELD(b, changed);
            SLIPWAY_FIELD(b, pressed);
        }
    };
    ComponentRegistry::Register<Knob>("Knob");
    auto load = [&](const char* field) {
        LoadReport r;
        r.logErrors = false;
        World w;
        const std::string text =
            std::string(R"({ "objects": [ { "id": "p", "components": [ { "type": "Probe" },
            { "type": "Knob", ")") +
            field +
            R"(": [ { "target": { "ref": "p" }, "component": "Probe", "method": "Receive" } ] } ] } ] })";
        SceneLoader::LoadFromString(w, text, "knob.json", r);
        return r.Ok();
    };
    EXPECT_TRUE(load("changed"));
    EXPECT_FALSE(load("pressed"));  // a plain event must say what it passes
}
