// The briefing's loading screen: it waits its waitTime on game time, then loads the scene after the
// briefing in the background, fills its bar with the load's progress and gives way to gameplay.
#include "MenuTestSupport.hpp"
#include "game/levels/GameController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::menutest;

namespace {

// Holds a loading screen's scene load at 0.9 once it has begun, before the frame ends, so the test can
// look at the bar while the load is under way.
struct HoldActivation : Behaviour {
    Ref<LoadingController> loading;
    bool held = false;
    void LateUpdate() override {
        LoadingController* lc = loading.Get();
        if (!held && lc && lc->async) {
            lc->async->allowSceneActivation = false;
            held = true;
        }
    }
};

using MenuLoadingTest = MenuTest;

}  // namespace

TEST_F(MenuLoadingTest, TheScreenWaitsThenFillsItsBarWithTheLoadAndGivesWayToGameplay) {
    LoadScene(3);
    WireScreenActions(world());
    Object* screen = Find("Canvas/LoadingScreen");
    ASSERT_NE(screen, nullptr);
    auto* loading = screen->GetComponent<LoadingController>();
    ASSERT_NE(loading, nullptr);
    loading->waitTime = 2.0f;
    ui::Image* bar = loading->movingObject.Get();
    ASSERT_NE(bar, nullptr);
    Object& holder = world().CreateObject("Holder");
    holder.AddComponent<HoldActivation>()->loading = loading;

    Frames(1);
    Click("Canvas/ObjectiveScreen/OkButton");
    Frames(1);
    ASSERT_TRUE(screen->activeInHierarchy()) << "the objective's confirmation opens the loading screen";
    Seconds(1.9f);
    EXPECT_EQ(loading->async, nullptr) << "no load before waitTime";
    EXPECT_EQ(bar->fillAmount(), 0.0f) << "the bar stays as it was until a load is under way";
    Seconds(0.15f);
    ASSERT_NE(loading->async, nullptr);
    EXPECT_EQ(loading->async->buildIndex(), 4) << "the scene after the briefing";
    Frames(1);
    EXPECT_EQ(Scene(), 3);
    EXPECT_FLOAT_EQ(loading->async->progress(), 0.9f);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f) << "the bar shows the load's progress";

    std::shared_ptr<AsyncSceneLoad> load = loading->async;
    load->allowSceneActivation = true;
    Frames(1);
    EXPECT_EQ(Scene(), 4);
    EXPECT_TRUE(load->isDone());
    EXPECT_NE(GameController::instance.Get(), nullptr);
}
