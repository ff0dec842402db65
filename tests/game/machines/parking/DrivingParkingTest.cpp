// Parking: a patch reached by the player's vehicle (and only by it) hides itself and completes the task
// at once; a sequence shows its patches one at a time with the matching pile and bridge patch tagged,
// and completes two seconds after the last; the filling bar advances the level once per showing after
// fourteen additions.
#include "DrivingTestSupport.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Image.hpp"
#include "game/machines/parking/MultipleParkingController.hpp"
#include "game/machines/parking/ParkingBarLoaded.hpp"
#include "game/machines/parking/ParkingController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

// Stands in for a collider of whatever drives into a patch.
struct Probe : Component {};

struct ParkingTest : DrivingTest {
    // Level 1: a driving task holding `during` (its patches), then a second task to hand over to.
    void StartLevel(const std::string& during, const std::string& extraRoots = "") {
        ASSERT_NO_FATAL_FAILURE(
            Load(DrivingScene({DrivingTask("PlayerMoveTask drive to the quay", "RoofCrane", "", during),
                               DrivingTask("PickTask after parking", "RoofCrane")},
                              extraRoots)));
        Frames(2);
    }
    Component& Collider(const std::string& tag) {
        Object& o = world.CreateObject(tag + " car");
        o.SetTag(tag);
        return *o.AddComponent<Probe>();
    }
    ParkingController* Patch(const std::string& path) {
        return Find(TaskPath("PlayerMoveTask drive to the quay/During/" + path))
            .GetComponent<ParkingController>();
    }
    // Which patches of the sequence are shown ("010"), and which piles and bridge patches carry their tags.
    std::string Shown() {
        return Flags("PlayerMoveTask drive to the quay/During/Route",
                     [](Object& o) { return o.activeSelf(); });
    }
    std::string Tagged(const std::string& root, const std::string& tag) {
        std::string out;
        Object& parent = Find(root);
        for (size_t i = 0; i < parent.childCount(); ++i)
            out += parent.GetChild(i)->CompareTag(tag) ? '1' : '0';
        return out;
    }
    template <typename F>
    std::string Flags(const std::string& task, F&& f) {
        std::string out;
        Object& parent = Find(TaskPath(task));
        for (size_t i = 0; i < parent.childCount(); ++i) out += f(*parent.GetChild(i)) ? '1' : '0';
        return out;
    }
    std::string CurrentTask() {
        Object* task = levels->getCurrentTask();
        return task ? task->name() : "<none>";
    }
};

std::string PatchEntry(const std::string& name, bool hide, bool complete) {
    return R"({ "name": ")" + name +
           R"(", "components": [ { "type": "ParkingController", "shouldHidePointer": )" +
           (hide ? "true" : "false") + R"(, "shouldCompleteTask": )" + (complete ? "true" : "false") +
           " } ] }";
}

// A sequence parent "Route" of `patches` patches, with piles and bridge patches as scene roots.
std::string Sequence(int patches, bool hide) {
    std::string children;
    for (int i = 0; i < patches; ++i)
        children += (i ? ", " : "") + PatchEntry("P" + std::to_string(i), hide, true);
    return R"({ "name": "Route", "components": [ { "type": "MultipleParkingController",
        "pileParent": { "path": "/Piles" }, "roadPatchesParent": { "path": "/Bridge" } } ],
        "children": [ )" +
           children + " ] }";
}

std::string Parents(int children) {
    std::string kids;
    for (int i = 0; i < children; ++i)
        kids += std::string(i ? ", " : "") + R"({ "name": "C)" + std::to_string(i) + R"(" })";
    return R"(, { "name": "Piles", "children": [ )" + kids + R"( ] }, { "name": "Bridge", "children": [ )" +
           kids + " ] }";
}

}  // namespace

TEST_F(ParkingTest, APatchReactsToThePlayersVehicleOnlyAndCompletesAtOnce) {
    struct Case {
        const char* what;
        const char* tag;
        bool hide, complete;
        bool shownAfter, handedOver;
    };
    const Case cases[] = {
        {"the player's vehicle completes the task", "Player", false, true, true, true},
        {"a patch can both hide itself and count", "Player", true, true, false, true},
        {"a patch that only hides", "Player", true, false, false, false},
        {"a patch that neither hides nor counts", "Player", false, false, true, false},
        {"any other collider does nothing", "Untagged", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.ClearScene();
        Time::Reset();
        ASSERT_NO_FATAL_FAILURE(StartLevel(PatchEntry("Gate", c.hide, c.complete)));
        ParkingController* patch = Patch("Gate");
        ASSERT_NE(patch, nullptr);
        EXPECT_FALSE(patch->m_MultipleParkingController) << "a stand-alone patch belongs to no sequence";

        patch->OnTriggerEnter(Collider(c.tag));
        EXPECT_EQ(patch->gameObject().activeSelf(), c.shownAfter);
        EXPECT_FALSE(HandedOver());
        Frames(1);  // completion without delay: the level hands over in the next frame's routines
        EXPECT_EQ(HandedOver(), c.handedOver);
        Frames(120);
        EXPECT_EQ(HandedOver(), c.handedOver) << "nothing else happens later";
        EXPECT_EQ(CurrentTask(), "PlayerMoveTask drive to the quay");
    }
}

TEST_F(ParkingTest, ASequenceShowsOnePatchAtATimeAndCompletesTwoSecondsAfterTheLast) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(Sequence(3, false), Parents(3)));
    auto* route = Find(TaskPath("PlayerMoveTask drive to the quay/During/Route"))
                      .GetComponent<MultipleParkingController>();
    EXPECT_EQ(route->totalParkings, 3);
    EXPECT_EQ(Patch("Route/P0")->m_MultipleParkingController.Get(), route);

    const struct {
        const char* shown;
        const char* piles;
    } steps[] = {{"100", "100"}, {"010", "110"}, {"001", "111"}};
    Component& car = Collider("Player");
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Shown(), steps[k].shown);
        EXPECT_EQ(Tagged("Piles", "Pile"), steps[k].piles);
        EXPECT_EQ(Tagged("Bridge", "BridgePatch"), steps[k].piles);
        Patch("Route/P" + std::to_string(k))->OnTriggerEnter(car);
        Frames(1);
        EXPECT_FALSE(HandedOver());
    }
    EXPECT_EQ(Shown(), "001") << "the last patch stays shown during the wait";
    Seconds(1.9f);
    EXPECT_FALSE(HandedOver());

    // Entered again during the wait: every patch is hidden, nothing is tagged, no second completion.
    Patch("Route/P2")->OnTriggerEnter(car);
    EXPECT_EQ(Shown(), "000");
    EXPECT_EQ(route->currentRoadPatchIndex, 3);
    Seconds(0.15f);
    EXPECT_TRUE(HandedOver());
    Find("UI/HUD/Blink").SetActive(false);  // the flash ends: the next task starts
    EXPECT_EQ(CurrentTask(), "PickTask after parking");
    Seconds(3);
    EXPECT_FALSE(HandedOver());
}

TEST_F(ParkingTest, ASequenceOfOneCompletesTwoSecondsAfterItsPatch) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(Sequence(1, true), Parents(1)));
    Patch("Route/P0")->OnTriggerEnter(Collider("Player"));
    EXPECT_EQ(Shown(), "0") << "it hid itself";
    Seconds(1.98f);
    EXPECT_FALSE(HandedOver());
    Seconds(0.04f);
    EXPECT_TRUE(HandedOver());
}

TEST_F(ParkingTest, PileParentsWithTooFewChildrenAreReportedAndTheSequenceGoesOn) {
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartLevel(Sequence(2, false), Parents(1)));
    Patch("Route/P0")->OnTriggerEnter(Collider("Player"));
    EXPECT_EQ(Shown(), "01");
    EXPECT_EQ(log.Count("pileParent 'Piles' has 1 children but patch 1 needs one"), 1u);
    EXPECT_EQ(log.Count("roadPatchesParent 'Bridge' has 1 children but patch 1 needs one"), 1u);
}

TEST_F(ParkingTest, ThePlayersVehicleDrivingIntoTheTriggerCompletesTheTask) {
    // Real bodies: a crate rolls through the patch first, then the player's vehicle drives in.
    const std::string gate = R"({ "name": "Gate", "position": [0, 0, 10], "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3] },
        { "type": "ParkingController", "shouldHidePointer": true, "shouldCompleteTask": true } ] })";
    ASSERT_NO_FATAL_FAILURE(Load(DrivingScene(
        {DrivingTask("PlayerMoveTask drive to the quay", "RoofCrane", "", gate),
         DrivingTask("PickTask after parking", "RoofCrane")},
        R"(, { "name": "Crate", "position": [0, 0, 4], "components": [ { "type": "Rigidbody", "useGravity": false },
              { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] } ] })",
        R"({ "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider" })")));
    Frames(3);
    Object& vehicle = Find("Machines/Roof");
    Object& crate = Find("Crate");
    ASSERT_TRUE(vehicle.activeInHierarchy());
    crate.GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    Seconds(1.5f);
    ASSERT_GT(crate.transform().position().z, 12.0f) << "the crate went through the patch";
    EXPECT_TRUE(Patch("Gate")->gameObject().activeSelf());
    EXPECT_FALSE(HandedOver());

    vehicle.GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});
    for (int i = 0; i < 120 && Patch("Gate")->gameObject().activeSelf(); ++i) Frames(1);
    EXPECT_FALSE(Patch("Gate")->gameObject().activeSelf());
    EXPECT_LT(vehicle.transform().position().z, 10.0f) << "on entry, not on reaching the middle";
    Frames(1);
    EXPECT_TRUE(HandedOver());
}

TEST_F(ParkingTest, TheVehicleDrivesThroughThePrefabSequencePatchByPatch) {
    ASSERT_NO_FATAL_FAILURE(Load(DrivingScene(
        {DrivingTask(
             "PlayerMoveTask drive to the quay", "RoofCrane", "",
             R"({ "prefab": "prefabs/parking/ParkingSequence.json", "name": "Route", "position": [0, 0, 6] })"),
         DrivingTask("PickTask after parking", "RoofCrane")},
        "", R"({ "type": "Rigidbody", "useGravity": false }, { "type": "BoxCollider" })")));
    Frames(3);
    EXPECT_EQ(Shown(), "100");
    Find("Machines/Roof").GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});
    std::vector<std::string> seen{Shown()};
    float lastEntry = -1;
    for (int i = 0; i < 600 && !HandedOver(); ++i) {
        Frames(1);
        if (Shown() != seen.back()) {
            seen.push_back(Shown());
            if (Shown() == "000") lastEntry = Time::time();
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"100", "010", "001", "000"}));
    ASSERT_TRUE(HandedOver());
    EXPECT_NEAR(Time::time() - lastEntry, 2.0f, 2 * kDt);
}

namespace {

struct FillingBarTest : DrivingTest {
    // Three tasks to advance through, and the bar (frame, then fill image) as a hidden root.
    void StartLevel(bool designerLevelController) {
        const std::string levelRef =
            designerLevelController ? R"(, "_levelController": { "path": "/Game/Mode0/Levels" })" : "";
        ASSERT_NO_FATAL_FAILURE(Load(DrivingScene(
            {DrivingTask("PlayerMoveTask one", "RoofCrane"), DrivingTask("PlayerMoveTask two", "RoofCrane"),
             DrivingTask("PlayerMoveTask three", "RoofCrane")},
            R"(, { "name": "Bar", "active": false, "components": [ { "type": "ParkingBarLoaded")" + levelRef +
                R"( } ],
                 "children": [ { "name": "Frame", "children": [ { "name": "Fill", "components": [ { "type": "Image" } ] } ] } ] })")));
        Frames(2);
        bar = &Find("Bar");
        fill = Find("Bar/Frame/Fill").GetComponent<ui::Image>();
    }
    int TaskNo() const { return levels->m_level.currentTaskNo; }
    // Shows the bar and counts the frames until the level moves on.
    int FramesUntilAdvance() {
        const int before = TaskNo();
        bar->SetActive(true);
        for (int n = 1; n <= 60; ++n) {
            Frames(1);
            if (TaskNo() != before) return n;
        }
        return -1;
    }
    Object* bar = nullptr;
    ui::Image* fill = nullptr;
};

}  // namespace

TEST_F(FillingBarTest, FillsInFourteenAdditionsThenAdvancesTheLevelOncePerShowing) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(true));
    LogCapture log;
    ASSERT_EQ(TaskNo(), 0);
    bar->SetActive(true);
    EXPECT_EQ(bar->GetComponent<ParkingBarLoaded>()->fillBar.Get(), fill);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.05f) << "the first addition comes with the showing";
    for (int n = 1; n < 14; ++n) {
        Frames(1);
        ASSERT_EQ(TaskNo(), 0) << "frame " << n;
    }
    EXPECT_GT(fill->fillAmount(), 0.7f);
    EXPECT_LT(fill->fillAmount(), 0.7001f);
    Frames(1);
    EXPECT_EQ(TaskNo(), 1);
    EXPECT_FALSE(bar->activeSelf());

    std::vector<std::string> lines;
    for (const auto& line : log.Lines())
        if (line.text == "ParkingBarLoaded OnEnble" || line.text.size() == 2) lines.push_back(line.text);
    std::vector<std::string> expected = {"ParkingBarLoaded OnEnble", "BB"};
    expected.insert(expected.end(), 14, "CC");
    expected.push_back("AA");
    EXPECT_EQ(lines, expected);

    Frames(30);
    EXPECT_EQ(TaskNo(), 1) << "advanced exactly once";
    EXPECT_EQ(FramesUntilAdvance(), 14) << "shown again, it fills anew";
    EXPECT_EQ(TaskNo(), 2);
}

TEST_F(FillingBarTest, WithoutADesignerSetControllerItTakesTheGameControllersOneAFrameLater) {
    ASSERT_NO_FATAL_FAILURE(StartLevel(false));
    EXPECT_EQ(FramesUntilAdvance(), 15);
    EXPECT_EQ(bar->GetComponent<ParkingBarLoaded>()->_levelController.Get(), levels);
}

TEST_F(FillingBarTest, ABarWithoutItsFillImageIsReportedAndStillAdvances) {
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Load(DrivingScene(
        {DrivingTask("PlayerMoveTask one", "RoofCrane"), DrivingTask("PlayerMoveTask two", "RoofCrane")},
        R"(, { "name": "Bar", "active": false, "components": [ { "type": "ParkingBarLoaded" } ] })")));
    Frames(2);
    bar = &Find("Bar");
    EXPECT_EQ(FramesUntilAdvance(), 15);
    EXPECT_EQ(log.Count("ParkingBarLoaded on 'Bar': expected an Image on the first child of its first child"),
              1u);
}
