// The water: its texture scrolling with the game time, and the basin of the real gameplay scene at the
// end of level 6: a vehicle of the player's that falls in fails the level a second later, anything else
// that falls in does nothing, and the tank that drives down the ramp floats across to its patch and
// completes the level without failing it.
#include "DrivingTestSupport.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "engine/vehicles/TrackedVehicleController.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"
#include "game/bot/AutoPlayer.hpp"
#include "game/bot/BotSystem.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/flow/SceneController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

constexpr const char* kTankTask = "PlayerMoveTask tank across the basin";

struct WaterTest : DrivingTest {
    void LoadObjects(const std::string& json) {
        LoadReport report;
        SceneLoader::LoadFromString(world, json, "water-test.json", report);
        ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
    }
};

// Level 6 of the real gameplay scene, skipped ahead to its tank task.
struct WaterBasinTest : GameplayLevelTest {
    void SetUp() override {
        GameplayLevelTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(LoadLevel(6));
        Frames(3);
        for (int i = 0; i < 5 && CurrentTask() != kTankTask; ++i) {
            levels->ChangeTask();
            Frames(3);
        }
        ASSERT_EQ(CurrentTask(), kTankTask);
    }
    bool Failed() { return Find("Canvas/LevelFailScreen").activeInHierarchy(); }
    // A loose crate of the yard (a box with a body) dropped from above the water.
    Object& Drop(const std::string& name, const std::string& tag, Vec3 at) {
        Object& o = world.CreateObject(name);
        o.SetTag(tag);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>();
        o.AddComponent<Rigidbody>();
        return o;
    }
};

}  // namespace

TEST_F(WaterTest, TheTextureScrollsWithTheGameTimeOnTheWatersOwnMaterial) {
    LoadObjects(R"({ "objects": [
        { "name": "Calm", "components": [
            { "type": "MeshRenderer", "mesh": "plane", "materials": ["materials/water.json"] },
            { "type": "WaterMovement" } ] },
        { "name": "Stream", "components": [
            { "type": "MeshRenderer", "mesh": "plane", "materials": ["materials/water.json"] },
            { "type": "WaterMovement", "scrollSpeedX": 0.02, "scrollSpeedY": 0 } ] } ] })");
    struct Case {
        const char* name;
        Vec2 after100s;
    };
    Seconds(100.0f);
    for (const Case& c : {Case{"Calm", {1.0f, 1.0f}}, Case{"Stream", {0.0f, 2.0f}}}) {
        auto* r = world.FindByPath(c.name)->GetComponent<render::MeshRenderer>();
        const Material* own = r->InstanceMaterial(0);
        EXPECT_NEAR(own->textureOffset.x, c.after100s.x, 0.001f) << c.name;
        EXPECT_NEAR(own->textureOffset.y, c.after100s.y, 0.001f) << c.name;
        EXPECT_EQ(r->SharedMaterial(0)->textureOffset, Vec2(0.0f))
            << c.name << ": the material file's copy keeps still";
    }
}

TEST_F(WaterBasinTest, APlayersVehicleFallingInFailsTheLevelASecondLaterAndALooseCrateDoesNot) {
    LogCapture log;
    // The tank waits on the yard, far from the water.
    Drop("Crate", "Untagged", Vec3(100, 1, 44));
    Seconds(3.0f);
    EXPECT_FALSE(Failed()) << "a crate on the basin floor is nobody's business";

    Drop("Truck", "Player", Vec3(100, 1, 26));
    float entered = -1.0f;
    for (int i = 0; i < 300 && entered < 0.0f; ++i) {
        Frames(1);
        if (log.Contains("'Truck' fell into the water")) entered = Time::time();
    }
    ASSERT_GT(entered, 0.0f) << "the truck never reached the water's volume";
    Seconds(0.9f);
    EXPECT_FALSE(Failed());
    Seconds(0.2f);
    EXPECT_TRUE(Failed());
    EXPECT_EQ(CurrentTask(), kTankTask);
}

TEST_F(WaterBasinTest, TheTankDrivesDownTheRampFloatsAcrossToItsPatchAndCompletesTheLevel) {
    LogCapture log;
    BotSystem& bot = BotSystem::For(world);
    bot.autoplay = true;
    bot.level = 6;
    auto* drive = world.FindByPath("GameController/LevelMode/Machines/AmphibiousTank")
                      ->GetComponent<TrackedVehicleController>();
    ASSERT_NE(drive, nullptr);
    Frames(2);
    EXPECT_TRUE(Find("Canvas/GameplayScreen/ControlPanels/TankUI").activeInHierarchy())
        << "the tank's drive and steering sliders should show with the tank";
    bool floated = false, failed = false;
    AudioSource* engine = SoundManager::instance->gamePlaySoundManager->TankEngineAudioSource.Get();
    ASSERT_NE(engine, nullptr);
    float topPitch = 0.0f;
    const float until = Time::timeSinceLevelLoad() + 90.0f;
    while (!bot.Outcome() && Time::timeSinceLevelLoad() < until) {
        world.RunFrame(kDt);
        floated = floated || drive->isAfloat();
        failed = failed || Failed();
        if (engine->isPlaying()) topPitch = std::max(topPitch, engine->pitch());
    }
    EXPECT_GT(topPitch, 1.0f) << "the engine is heard while it drives, higher as it goes faster";
    EXPECT_LE(topPitch, 1.5f);
    EXPECT_FALSE(engine->isPlaying()) << "and falls silent when the tank is left";
    ASSERT_EQ(bot.Outcome(), std::optional<int>(0))
        << "stuck at task '" << CurrentTask() << "'; " << bot.Player()->Status();
    EXPECT_TRUE(floated) << "the tank should have crossed afloat";
    EXPECT_FALSE(failed);
    EXPECT_FALSE(log.Contains("fell into the water"));
    EXPECT_TRUE(Find("Canvas/LevelCompleteScreen").activeInHierarchy());
}

TEST_F(WaterBasinTest, DrivingTheTankOffTheQuayPlungesItIntoTheWaterAndFailsTheLevel) {
    LogCapture log;
    Object& tank = Find("GameController/LevelMode/Machines/AmphibiousTank");
    // On the north quay, 2 m above the water, facing the basin.
    tank.GetComponent<Rigidbody>()->MovePosition(Vec3(100, 0.05f, 54));
    tank.GetComponent<Rigidbody>()->MoveRotation(math::AngleAxis(180.0f, math::kUp));
    Frames(2);
    Input::SetVirtualAxis("Vertical", 1.0f);
    Seconds(6.0f);
    EXPECT_TRUE(log.Contains("'AmphibiousTank' fell into the water"));
    EXPECT_TRUE(Failed());
}

TEST_F(WaterBasinTest, ALostLevelCannotBeWonAfterwards) {
    LogCapture log;
    const int unlocked = Prefs::GetInt(PrefKeys::LevelsUnlocked);
    Drop("Truck", "Player", Vec3(100, 1, 26));
    Seconds(3.0f);
    ASSERT_TRUE(Failed());
    // The tank still reaches its patch: the task's end must not complete the lost level.
    levels->ChangeTask();
    Frames(3);
    EXPECT_EQ(CurrentTask(), kTankTask);
    EXPECT_FALSE(Find("Canvas/LevelCompleteScreen").activeInHierarchy());
    EXPECT_EQ(Prefs::GetInt(PrefKeys::LevelsUnlocked), unlocked) << "a lost level unlocks nothing";
    EXPECT_TRUE(log.Contains("has failed; the task end does not count"));
}

TEST_F(WaterBasinTest, AVehicleFallingInAfterTheLevelIsWonChangesNothing) {
    LogCapture log;
    levels->ChangeTask();  // the tank task was the last one: the level is complete
    Frames(3);
    ASSERT_TRUE(levels->isLevelComplete());
    Drop("Truck", "Player", Vec3(100, 1, 26));
    Seconds(3.0f);
    EXPECT_FALSE(Failed());
    EXPECT_TRUE(Find("Canvas/LevelCompleteScreen").activeInHierarchy());
    EXPECT_TRUE(log.Contains("fell into the water after the level was complete"));
}
