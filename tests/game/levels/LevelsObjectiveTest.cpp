// The objective screen: the current level's panel in level mode, an immediate confirmation in the
// second mode, an interstitial each time it is shown, and confirmation either opening the loading
// screen (briefing) or handing back to the game through the common screen actions.
#include "SpineTestSupport.hpp"
#include "game/levels/ObjectiveManager.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

// Stands in for the common screen actions on the objective screen: records the resume.
struct RecordingResume : Behaviour {
    int resumes = 0;
    void ResumeButtonClick() { ++resumes; }
    static void Reflect(ComponentBuilder<RecordingResume>& b) { SLIPWAY_METHOD(b, ResumeButtonClick); }
};

struct ObjectiveTest : SpineTest {
    void SetUp() override {
        SpineTest::SetUp();
        ComponentRegistry::Register<RecordingResume>("RecordingResume");
    }
    void LoadBriefing(int modeNumber, int level, bool loadOnOk) {
        ASSERT_NO_FATAL_FAILURE(Load(R"({ "objects": [
          { "name": "Scene", "components": [ { "type": "SceneController", "modeNumber": )" +
                                     std::to_string(modeNumber) + R"(, "currentLevel": )" +
                                     std::to_string(level) + R"( } ] },
          { "name": "UI", "components": [ { "type": "DialogManager", "Screens": [
              { "_ScreenName": "Objective", "ScreenObject": { "path": "Objective" } },
              { "_ScreenName": "Loading", "ScreenObject": { "path": "Loading" } } ] } ],
            "children": [
              { "name": "Objective", "components": [
                  { "type": "ObjectiveManager", "ObjectivesParent": { "path": "Panels" }, "shouldActivateLoadingScreenOnOk": )" +
                                     (loadOnOk ? "true" : "false") + R"( },
                  { "type": "RecordingResume" } ],
                "children": [ { "name": "Panels", "active": false, "children": [
                    { "name": "O1" }, { "name": "O2" }, { "name": "O3", "active": false }, { "name": "O4" } ] } ] },
              { "name": "Loading", "active": false } ] }
        ] })"));
        objective = Find("UI/Objective").GetComponent<ObjectiveManager>();
    }
    std::string ShownPanels() {
        std::string out;
        for (int i = 1; i <= 4; ++i) out += Active("UI/Objective/Panels/O" + std::to_string(i)) ? '1' : '0';
        return out;
    }

    int Resumes() { return Find("UI/Objective").GetComponent<RecordingResume>()->resumes; }

    ObjectiveManager* objective = nullptr;
};

}  // namespace

TEST_F(ObjectiveTest, LevelModeShowsOnlyTheCurrentLevelsPanel) {
    ASSERT_NO_FATAL_FAILURE(LoadBriefing(0, 3, true));
    EXPECT_EQ(ads.Count("interstitial"), 1) << "requested when the screen is shown";
    Frames(1);
    EXPECT_TRUE(Active("UI/Objective/Panels"));
    EXPECT_EQ(ShownPanels(), "0010");
    EXPECT_TRUE(Active("UI/Objective"));
    EXPECT_FALSE(Active("UI/Loading"));

    Find("UI/Objective").SetActive(false);
    Find("UI/Objective").SetActive(true);
    EXPECT_EQ(ads.Count("interstitial"), 2);
}

TEST_F(ObjectiveTest, ConfirmingOpensTheLoadingScreenOrResumesTheGame) {
    ASSERT_NO_FATAL_FAILURE(LoadBriefing(0, 1, true));
    Frames(1);
    objective->ok();
    Frames(1);
    EXPECT_TRUE(Active("UI/Loading"));
    EXPECT_FALSE(Active("UI/Objective"));
    EXPECT_EQ(Resumes(), 0);

    NewWorld();
    ASSERT_NO_FATAL_FAILURE(LoadBriefing(0, 1, false));
    Frames(1);
    objective->ok();
    EXPECT_EQ(Resumes(), 1);
    Frames(1);
    EXPECT_FALSE(Active("UI/Loading"));
}

TEST_F(ObjectiveTest, TheSecondModeConfirmsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(LoadBriefing(1, 3, true));
    Frames(2);
    EXPECT_TRUE(Active("UI/Loading"));
    EXPECT_FALSE(Active("UI/Objective/Panels")) << "no objective panel is picked in the second mode";
}
