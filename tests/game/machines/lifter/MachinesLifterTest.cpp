// The lifter: picking a load tagged "PickUpObject" shows the matching load on the lifter, driving into
// a drop area tagged "ObjectDropArea" sets it down, and either completes the task at once; each task
// completes once, however often the lifter passes through.
#include "MachinesTestSupport.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/machines/lifter/LifterController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

std::string Lifter(const std::string& loads) {
    return R"({ "name": "Lifter", "children": [ { "name": "Platform", "components": [
        { "type": "LifterController", "childDropObjects": )" +
           loads + R"( } ], "children": [
          { "name": "LoadA", "active": false }, { "name": "LoadB", "active": false } ] } ] })";
}

std::string LifterTask(const std::string& name, bool pick, const std::string& dropAlias,
                       const std::string& during) {
    return TaskJson(
        name, "Lifter",
        R"({ "type": "LifterTaskConfig", "lifterController": { "path": "/Machines/Lifter/Platform" },
                         "isPickingTask": )" +
            std::string(pick ? "true" : "false") + R"(, "dropAlias": )" + dropAlias + " }",
        during);
}

const char* kLoads = R"([ { "path": "LoadA" }, { "path": "LoadB" } ])";
const char* kCrate =
    R"({ "name": "Crate", "tag": "PickUpObject" }, { "name": "Spare", "tag": "PickUpObject" },
                         { "name": "Pallet", "tag": "ObjectDropArea" })";
const char* kBay = R"({ "name": "Bay", "tag": "ObjectDropArea" }, { "name": "Kerb", "tag": "Parking" })";
const char* kPlacedRoot = R"(, { "name": "PlacedCrate", "active": false })";

struct MachinesLifterTest : MachineFixture {
    void Start(const std::string& loads, const std::vector<std::string>& tasks) {
        ASSERT_NO_FATAL_FAILURE(Load(MiniGameplay({{"Lifter", Lifter(loads)}}, tasks, kPlacedRoot)));
        levels = GameController::instance->m_levelController.Get();
        lifter = world.FindByPath("Machines/Lifter/Platform")->GetComponent<LifterController>();
        Frames(3);
    }
    Touch& Enter(const std::string& name) {
        Object* o = levels->getCurrentTask()->Find("During/" + name);
        EXPECT_NE(o, nullptr) << name;
        Touch* t = o->GetComponent<Touch>() ? o->GetComponent<Touch>() : o->AddComponent<Touch>();
        lifter->OnTriggerEnter(*t);
        return *t;
    }
    bool Active(const std::string& path) { return world.FindByPath(path)->activeSelf(); }
    bool HandedOver() { return Active("UI/HUD/Blink"); }
    void NextTask() {
        world.FindByPath("UI/HUD/Blink")->SetActive(false);
        Frames(2);
    }

    LevelsController* levels = nullptr;
    LifterController* lifter = nullptr;
};

TEST_F(MachinesLifterTest, ALoadIsPickedAndSetDownEachCompletingItsTaskAtOnceAndOnce) {
    ASSERT_NO_FATAL_FAILURE(
        Start(kLoads,
              {LifterTask("PickTask crate", true, R"({ "path": "/Machines/Lifter/Platform/LoadB" })", kCrate),
               LifterTask("DropTask crate", false, R"({ "path": "/PlacedCrate" })", kBay)}));
    EXPECT_TRUE(lifter->isPickingTask) << "the task told the lifter its mode";
    Enter("Pallet");  // a drop area means nothing to a picking lifter
    EXPECT_EQ(lifter->pickUpObject.Get(), nullptr);
    Object& crate = Enter("Crate").gameObject();
    EXPECT_EQ(lifter->pickUpObject.Get(), &crate);
    EXPECT_EQ(crate.tag(), "Untagged");
    EXPECT_FALSE(crate.activeSelf());
    EXPECT_FALSE(Active("Machines/Lifter/Platform/LoadA"));
    EXPECT_TRUE(Active("Machines/Lifter/Platform/LoadB"));
    EXPECT_FALSE(HandedOver());
    Frames(1);
    EXPECT_TRUE(HandedOver()) << "no second of delay: the level takes it in the next frame";
    Enter("Spare");  // a second load within the same task changes nothing
    EXPECT_EQ(levels->getCurrentTask()->Find("During/Spare")->tag(), "PickUpObject");
    EXPECT_FALSE(levels->getCurrentTask()->Find("AtEnd")->activeSelf()) << "the lifter switches no scenery";
    NextTask();

    EXPECT_FALSE(lifter->isPickingTask);
    LogCapture log;
    Enter("Kerb");
    EXPECT_FALSE(log.Contains("aaaaaaaaaaaaaaaa"));
    Enter("Bay");
    EXPECT_TRUE(log.Contains("aaaaaaaaaaaaaaaa"));
    EXPECT_FALSE(Active("Machines/Lifter/Platform/LoadB"));
    EXPECT_TRUE(Active("PlacedCrate"));
    Frames(1);
    ASSERT_TRUE(HandedOver());
    Enter("Bay");  // through the drop area again before the hand-over is over
    Frames(1);
    NextTask();
    Frames(5);
    EXPECT_FALSE(HandedOver()) << "the trailing task has not been skipped by a second report";
    EXPECT_EQ(levels->getCurrentTask()->name(), "PickTask trailing");
}

TEST_F(MachinesLifterTest, WithoutLoadObjectsOrADropAliasTheTaskStillCompletes) {
    struct Case {
        const char* what;
        std::string loads, task;
        const char* entered;
        bool enteredVisible;  // afterwards
    };
    const Case cases[] = {
        {"pick with no load objects: untagged but left visible", "[]",
         LifterTask("PickTask crate", true, "null", kCrate), "Crate", true},
        {"drop with no alias: every load hidden", kLoads, LifterTask("DropTask crate", false, "null", kBay),
         "Bay", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.ClearScene();
        Time::Reset();
        ASSERT_NO_FATAL_FAILURE(Start(c.loads, {c.task}));
        world.FindByPath("Machines/Lifter/Platform/LoadA")->SetActive(true);
        Object& entered = Enter(c.entered).gameObject();
        EXPECT_EQ(entered.activeSelf(), c.enteredVisible);
        if (std::string(c.entered) == "Crate") {
            EXPECT_EQ(entered.tag(), "Untagged");
        } else {
            EXPECT_FALSE(Active("Machines/Lifter/Platform/LoadA"));
        }
        Frames(1);
        EXPECT_TRUE(HandedOver());
    }
}

}  // namespace
