// The scene controller: the run's first one keeps the level, mode and steering mode through every
// scene load while each scene's own copy gives way; navigation by build index with a music fade on
// every change; the asynchronous load routine; the store-page actions.
#include "SpineTestSupport.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/UrlOpener.hpp"
#include "game/flow/GameConstants.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct SceneControllerTest : SpineTest {
    void SetUp() override {
        SpineTest::SetUp();
        Content::SetRoot(SLIPWAY_TEST_DATA_DIR "/flow");
        scenes = &SceneManager::For(world());
        ASSERT_TRUE(scenes->LoadBuildList());
        ASSERT_TRUE(scenes->LoadSceneNow(0));
        controller = SceneController::instance.Get();
        ASSERT_NE(controller, nullptr);
    }
    void TearDown() override {
        Content::SetRoot(SLIPWAY_CONTENT_DIR);
        SpineTest::TearDown();
    }
    // Lets a requested change happen and the losing copy's destroy go through.
    void Settle() { Frames(2); }
    float MusicVolume() { return Find("Music").GetComponent<AudioSource>()->volume(); }
    int Controllers() { return int(world().FindObjectsOfType<SceneController>(true).size()); }

    SceneManager* scenes = nullptr;
    SceneController* controller = nullptr;
};

}  // namespace

TEST_F(SceneControllerTest, TheFirstControllerOfTheRunKeepsItsValuesThroughEveryScene) {
    controller->currentLevel = 3;
    controller->modeNumber = 0;
    controller->CurrentSteeringMode = 2;
    EXPECT_TRUE(world().IsSurvivor(controller->gameObject()));

    struct Step {
        void (SceneController::*action)();
        int sceneAfter;
    };
    const Step steps[] = {
        {&SceneController::NextScene, 1},     {&SceneController::NextScene, 2},
        {&SceneController::PreviousScene, 1}, {&SceneController::GotoTaskSelectionScene, 3},
        {&SceneController::NextScene, 4},     {&SceneController::ReloadScene, 4},
        {&SceneController::GotoMainMenu, 1},
    };
    for (const Step& s : steps) {
        (SceneController::instance.Get()->*s.action)();
        Settle();
        EXPECT_EQ(scenes->activeSceneIndex(), s.sceneAfter);
        EXPECT_NE(world().FindObject("Marker" + std::to_string(s.sceneAfter)), nullptr);
        EXPECT_EQ(SceneController::instance.Get(), controller);
        EXPECT_EQ(Controllers(), 1) << "the scene's own copy destroyed itself";
        EXPECT_EQ(controller->currentLevel, 3);
        EXPECT_EQ(controller->modeNumber, 0);
        EXPECT_EQ(controller->CurrentSteeringMode, 2);
    }
}

TEST_F(SceneControllerTest, TheNextLevelIsBriefedWithTheLevelAlreadyIncremented) {
    controller->GotoTaskSelectionScene();
    Settle();
    controller->NextScene();
    Settle();
    ASSERT_EQ(controller->SceneNumber(), 4);
    controller->currentLevel = 4;
    // The next-level button: one more level, then the scene before gameplay.
    controller->currentLevel += 1;
    controller->PreviousScene();
    Settle();
    EXPECT_EQ(controller->SceneNumber(), 3);
    EXPECT_EQ(SceneController::instance->currentLevel, 5);
}

TEST_F(SceneControllerTest, AChangeFadesTheMusicOutAndHappensWithoutASoundManagerToo) {
    // The scene's sound desk with one music source; the fade-out lowers it at once.
    ASSERT_NO_FATAL_FAILURE(Load(R"({ "objects": [
        { "name": "Music", "components": [ { "type": "AudioSource", "loop": true } ] },
        { "name": "Desk", "components": [ { "type": "SoundManager",
            "_MusicAudioSources": [ { "m_AudioSource": { "path": "/Music" } } ] } ] } ] })"));
    Frames(30);  // the music has faded in
    const float before = MusicVolume();
    controller->NextScene();
    EXPECT_LT(MusicVolume(), before - 0.05f) << "the fade-out has begun";
    Settle();
    EXPECT_EQ(scenes->activeSceneIndex(), 1);

    // The new scene has no sound manager: the next change still happens.
    controller->NextScene();
    Settle();
    EXPECT_EQ(scenes->activeSceneIndex(), 2);
}

TEST_F(SceneControllerTest, StartLoadingEndsWhenTheAsynchronousLoadHasFinished) {
    scenes->waitForAsyncAtEndOfFrame = true;
    RoutineHandle loading = controller->StartRoutine(controller->StartLoading(4));
    ASSERT_TRUE(loading);
    Frames(1);
    EXPECT_EQ(scenes->activeSceneIndex(), 4);
    Frames(1);
    EXPECT_FALSE(controller->IsRoutineRunning(loading));
    EXPECT_EQ(SceneController::instance.Get(), controller);
}

TEST_F(SceneControllerTest, StorePageActionsOpenTheirAddressesAndOnlyRateUsIsRemembered) {
    std::vector<std::string> opened;
    UrlOpener::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    GameConstants::MoreAppsLink();
    EXPECT_FALSE(Prefs::HasKey("RateUs"));
    GameConstants::RateUs();
    GameConstants::RateUs();
    UrlOpener::SetLauncher(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{GameConstants::kDeveloperStoreUrl,
                                                GameConstants::kGameStoreUrl, GameConstants::kGameStoreUrl}));
    EXPECT_EQ(Prefs::GetInt("RateUs"), 1);
    EXPECT_EQ(GameConstants::cashReward, 5000);
    EXPECT_FLOAT_EQ(GameConstants::timeReward, 120.0f);
}
