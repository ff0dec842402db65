// The yard's bridge and the road roller: each level's entry decides which parts stand and how the deck
// is surfaced (a hidden deck still takes its material; "Asphalt" leaves it alone), a new entry during
// the level shows at once, a level without an entry leaves the scene alone, and the roller's fork turns
// with the front drum while keeping its own tilt.
#include <cmath>

#include "MachinesTestSupport.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "engine/vehicles/WheeledVehicleController.hpp"
#include "game/flow/SceneController.hpp"
#include "game/machines/bridge/BridgeController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

constexpr const char* kSceneMaterial = "materials/steel_plate.json";
constexpr const char* kCement = "materials/bridge_cement.json";
constexpr const char* kRoad = "materials/bridge_road.json";

struct BridgeTest : MachineFixture {
    void SetUp() override {
        MachineFixture::SetUp();
        Load(R"({ "objects": [ { "name": "Scene", "components": [ { "type": "SceneController" } ] } ] })");
    }
    // A bridge named `name` whose parts all stand in the scene, with three level entries:
    //   1: nothing stands, bare cement    2: pillar and right slab, "Asphalt"    3: everything, the road
    void LoadBridge(int level, const std::string& name = "Bridge") {
        SceneController::instance->currentLevel = level;
        m_bridge = name;
        Load(R"({ "objects": [
  { "name": ")" +
             name + R"(", "components": [ { "type": "BridgeController",
      "cementMaterial": ")" +
             kCement + R"(", "roadMaterial": ")" + kRoad + R"(",
      "bridge": { "Pillar": { "path": "Pillar" }, "Road": { "path": "Deck" },
                  "RightSlab": { "path": "Right" }, "LeftSlab": { "path": "Left" } },
      "bridgeConfig": [
        { "m_RoadTextureType": "none" },
        { "hasPillar": true, "hasRightSlab": true, "m_RoadTextureType": "Asphalt" },
        { "hasPillar": true, "hasRoad": true, "hasRightSlab": true, "hasLeftSlab": true } ] } ],
    "children": [
      { "name": "Pillar" },
      { "name": "Deck", "components": [ { "type": "MeshRenderer", "mesh": "box", "materials": [")" +
             kSceneMaterial + R"("] } ] },
      { "name": "Right" },
      { "name": "Left" } ] } ] })");
    }
    Object& Part(const std::string& name) { return *world.FindByPath(m_bridge + name); }
    BridgeController& Controller() { return *Part("").GetComponent<BridgeController>(); }
    // Which material the deck shows now.
    std::string DeckMaterial() {
        const Material* m = Part("/Deck").GetComponent<render::MeshRenderer>()->SharedMaterial(0);
        if (m == Controller().cementMaterial.Get()) return kCement;
        if (m == Controller().roadMaterial.Get()) return kRoad;
        return m ? kSceneMaterial : "";
    }
    std::string Standing() {
        std::string s;
        for (const char* name : {"Pillar", "Deck", "Right", "Left"})
            if (Part(std::string("/") + name).activeSelf()) s += std::string(s.empty() ? "" : " ") + name;
        return s;
    }

    std::string m_bridge;
};

}  // namespace

TEST_F(BridgeTest, EachLevelShowsItsOwnEntry) {
    struct Case {
        int level;
        const char* standing;
        const char* deck;
        const char* logged;  // the surface line, or "" for none
    };
    const Case cases[] = {
        {1, "", kCement, "None"},  // everything hidden, yet the hidden deck takes the cement
        {2, "Pillar Right", kSceneMaterial, ""},
        {3, "Pillar Deck Right Left", kRoad, "Road"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LogCapture log;
        LoadBridge(c.level, "Bridge " + std::to_string(c.level));
        EXPECT_EQ(Standing(), "Pillar Deck Right Left") << "nothing changes before the first frame";
        Frames(1);
        EXPECT_EQ(Controller().currentLevel, c.level - 1);
        EXPECT_EQ(Standing(), c.standing);
        EXPECT_EQ(DeckMaterial(), c.deck);
        EXPECT_EQ(log.Count("Road") + log.Count("None"), std::string(c.logged).empty() ? 0u : 1u);
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

TEST_F(BridgeTest, ANewEntryDuringTheLevelReplacesItsEntryAndShowsAtOnce) {
    LoadBridge(2);
    Frames(1);
    ASSERT_EQ(Standing(), "Pillar Right");

    BridgeConfig poured;
    poured.hasRoad = true;
    poured.hasLeftSlab = true;
    poured.m_RoadTextureType = RoadTextureType::none;
    Controller().SetBridge(poured);

    EXPECT_EQ(Standing(), "Deck Left");
    EXPECT_EQ(DeckMaterial(), kCement);
    const std::vector<BridgeConfig>& entries = Controller().bridgeConfig;
    EXPECT_TRUE(entries[1].hasRoad && entries[1].hasLeftSlab && !entries[1].hasPillar);
    EXPECT_EQ(entries[1].m_RoadTextureType, RoadTextureType::none);
    EXPECT_TRUE(entries[2].hasPillar) << "other levels keep their entries";
}

TEST_F(BridgeTest, ALevelWithoutAnEntryLeavesTheBridgeAsTheSceneHasIt) {
    LogCapture log;
    LoadBridge(7);
    Frames(2);
    EXPECT_EQ(Standing(), "Pillar Deck Right Left");
    EXPECT_EQ(DeckMaterial(), kSceneMaterial);
    EXPECT_EQ(log.Count("none for level 7"), 1u);

    // Nor may a later call write past the list.
    Controller().SetBridge(BridgeConfig{});
    EXPECT_EQ(Controller().bridgeConfig.size(), 3u);
    EXPECT_EQ(Standing(), "Pillar Deck Right Left");
}

namespace {

struct RoadRollerTest : MachineFixture {
    void LoadRoller(float maxSteer) {
        Load(R"({ "objects": [
  { "name": "Ground", "layer": "Ground", "position": [0, -0.5, 0], "scale": [60, 1, 60],
    "components": [ { "type": "BoxCollider" } ] },
  { "prefab": "prefabs/machines/RoadRoller.json", "name": "RoadRoller", "position": [0, 0.05, 0],
    "overrides": { "": { "components": { "WheeledVehicleController": { "maxSteerAngle": )" +
             std::to_string(maxSteer) + R"( } } },
                   "Fork": { "rotation": [6, 0, -4] } } } ] })");
    }
    Object& Fork() { return *world.FindByPath("RoadRoller/Fork"); }
    WheeledVehicleController& Drive() {
        return *world.FindByPath("RoadRoller")->GetComponent<WheeledVehicleController>();
    }
    static float Folded(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
};

}  // namespace

TEST_F(RoadRollerTest, TheForkTurnsWithTheDrumAndKeepsItsTilt) {
    LoadRoller(20.0f);
    Frames(2);
    Drive().steerInput = 1.0f;
    Frames(3);
    ASSERT_NEAR(Drive().GetWheelSteerAngle(2), 20.0f, 1e-3f);
    const Vec3 angles = Fork().transform().localEulerAngles();
    EXPECT_NEAR(Folded(angles.y), 20.0f, 0.01f);
    EXPECT_NEAR(Folded(angles.x), 6.0f, 0.01f);
    EXPECT_NEAR(Folded(angles.z), -4.0f, 0.01f);

    Drive().steerInput = -0.5f;
    Frames(2);
    EXPECT_NEAR(Folded(Fork().transform().localEulerAngles().y), -10.0f, 0.01f);
    EXPECT_NEAR(Folded(Fork().transform().localEulerAngles().x), 6.0f, 0.01f);
}

TEST_F(RoadRollerTest, AVehicleWithTooFewWheelsIsReportedOnceAndTheForkStaysPut) {
    LogCapture log;
    LoadRoller(20.0f);
    Drive().wheels.resize(2);
    Drive().steerInput = 1.0f;
    Frames(30);
    EXPECT_EQ(log.Count("has 2 wheels but the part follows wheel 2"), 1u);
    EXPECT_NEAR(Folded(Fork().transform().localEulerAngles().y), 0.0f, 0.01f);
    EXPECT_NEAR(Folded(Fork().transform().localEulerAngles().x), 6.0f, 0.01f);
}

namespace {

struct BridgeSceneTest : MachineFixture {
    void SetUp() override {
        MachineFixture::SetUp();
        Ads::Use(&ads);
    }
    void TearDown() override {
        Ads::Use(nullptr);
        MachineFixture::TearDown();
    }
    RecordingAdService ads;
};

}  // namespace

// The gameplay scene's bridge grows over the levels: bare ground ramps first, then the pillar and the
// cement deck the roller works on in level 3, the slabs, and the road surface at the end.
TEST_F(BridgeSceneTest, TheYardsBridgeGrowsOverTheLevels) {
    struct Case {
        int level;
        const char* standing;
        bool road;
    };
    const Case cases[] = {
        {1, "", false},
        {3, "Pillar Road Deck", false},
        {5, "Pillar Road Deck Right Slab", false},
        {6, "Pillar Road Deck Right Slab Left Slab", false},
        {8, "Pillar Road Deck Right Slab Left Slab", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SceneManager& scenes = SceneManager::For(world);
        ASSERT_TRUE(scenes.LoadBuildList());
        ASSERT_TRUE(scenes.LoadSceneNow(4));
        SceneController::instance->currentLevel = c.level;
        Frames(2);
        Object* bridge = world.FindByPath("GameController/LevelMode/Yard/Bridge");
        ASSERT_NE(bridge, nullptr);
        std::string standing;
        for (const char* name : {"Pillar", "Road Deck", "Right Slab", "Left Slab"})
            if (bridge->Find(name)->activeSelf()) standing += std::string(standing.empty() ? "" : " ") + name;
        EXPECT_EQ(standing, c.standing);
        const auto* controller = bridge->GetComponent<BridgeController>();
        const Material* deck =
            bridge->Find("Road Deck")->GetComponent<render::MeshRenderer>()->SharedMaterial(0);
        EXPECT_EQ(deck, (c.road ? controller->roadMaterial : controller->cementMaterial).Get());
    }
}
