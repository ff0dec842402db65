// Edge placement and direction of the arrows for targets out of view, and the target register.
#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/OffScreenIndicator.hpp"

using namespace slipway;
using namespace slipway::ui;
using slipway::ui::test::UiScene;

namespace {

// World x, y are screen pixels and z is the depth in front of the camera.
const OffScreenIndicator::WorldToScreen kFlat = [](const Vec3& w) { return w; };

TEST(OffScreenArrows, SitOnTheInnerBorderPointingAtTheTarget) {
    UiScene ui;
    Object& holder = ui.world.CreateObject("Indicator");  // not under a canvas: margin in pixels
    auto* ind = holder.AddComponent<OffScreenIndicator>();
    ind->styles.resize(2);
    ind->edgeMargin = 40;  // inner border: x 40 … 1880, y 40 … 1040

    struct Case {
        const char* what;
        Vec3 at;
        bool shown;
        Vec2 pos;
        float angle;
    };
    const Case cases[] = {
        {"in view", {100, 100, 5}, false, {}, 0},
        {"right", {3000, 540, 5}, true, {1880, 540}, 0},
        {"above", {960, 5000, 5}, true, {960, 1040}, 90},
        {"up and left, meets the top first",
         {-1000, 2000, 5},
         true,
         {960 - 1960 * 500.0f / 1460, 1040},
         143.3174f},
        {"behind, seen right of centre: turn left", {1160, 540, -5}, true, {40, 540}, 180},
        {"straight behind", {960, 540, -1}, true, {960, 40}, -90},
    };
    for (const Case& c : cases) {
        Object& t = ui.world.CreateObject(c.what);
        t.transform().SetPosition(c.at);
        ind->AddTarget(t, 1);
    }
    const auto& out = ind->ComputePlacements(kFlat, {1920, 1080});
    size_t k = 0;
    for (const Case& c : cases) {
        if (!c.shown) continue;
        ASSERT_LT(k, out.size()) << c.what;
        const IndicatorPlacement& p = out[k++];
        EXPECT_EQ(p.target->name(), c.what);
        EXPECT_EQ(p.style, 1);
        EXPECT_NEAR(p.screenPosition.x, c.pos.x, 1e-2f) << c.what;
        EXPECT_NEAR(p.screenPosition.y, c.pos.y, 1e-2f) << c.what;
        EXPECT_NEAR(p.angle, c.angle, 1e-3f) << c.what;
    }
    EXPECT_EQ(k, out.size());
}

TEST(OffScreenArrows, KeepOutOfTheShownPanelsAndGoWithTheirScreen) {
    UiScene ui;
    Object& screen = ui.Box("Screen", {960, 540}, {1920, 1080});
    Object& topBar = ui.Panel("TopBar", {960, 1030}, {1920, 100}, &screen);  // y 980 … 1080
    Object& panel = ui.Panel("Panel", {1420, 150}, {1000, 300}, &screen);    // x 920 …, y 0 … 300
    Object& hidden = ui.Panel("Hidden", {200, 540}, {400, 1080}, &screen);
    hidden.SetActive(false);
    Object& holder = ui.world.CreateObject("Arrows", &ui.canvasObject);
    auto* ind = holder.AddComponent<OffScreenIndicator>();
    ind->styles.resize(1);
    ind->edgeMargin = 0;
    for (Object* o : {&topBar, &panel, &hidden}) ind->avoid.push_back(Ref<Object>(o));
    ind->showWith = Ref<Object>(&screen);

    // The bar cuts the top off; the panel, wider than tall, costs least cut off below (a tall one would
    // be cut off at its side).
    const auto free = ind->FreeArea({1920, 1080});
    EXPECT_NEAR(free.min.y, 300, 1e-3f);
    EXPECT_NEAR(free.max.y, 980, 1e-3f);
    EXPECT_NEAR(free.min.x, 0, 1e-3f);
    EXPECT_NEAR(free.max.x, 1920, 1e-3f);

    Object& below = ui.world.CreateObject("Below");
    below.transform().SetPosition({960, -500, 5});
    Object& underPanel = ui.world.CreateObject("UnderPanel");
    underPanel.transform().SetPosition({1700, 150, 5});  // on screen, but the panel covers it
    ind->AddTarget(below, 0);
    ind->AddTarget(underPanel, 0);
    auto out = ind->ComputePlacements(kFlat, {1920, 1080});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0].screenPosition.y, 300, 1e-2f) << "the arrow sits above the panels, not under them";
    EXPECT_EQ(out[1].target->name(), "UnderPanel");
    EXPECT_GE(out[1].screenPosition.y, 300 - 1e-2f);

    screen.SetActive(false);  // a dialog took the screen's place
    EXPECT_TRUE(ind->ComputePlacements(kFlat, {1920, 1080}).empty());
}

TEST(OffScreenArrows, RegisterClampsStylesAndForgetsDeadTargets) {
    UiScene ui;
    Object& holder = ui.world.CreateObject("Indicator");
    auto* ind = holder.AddComponent<OffScreenIndicator>();
    ind->styles.resize(3);
    Object& a = ui.world.CreateObject("a");
    Object& b = ui.world.CreateObject("b");
    Object& c = ui.world.CreateObject("c");
    // Left of the screen and in front of the camera, so a registered, active target gives one
    // arrow.
    for (Object* o : {&a, &b, &c}) o->transform().SetPosition({-500, 0, 1});

    // Three styles give indexes 0 to 2. The 7 lies above them and is replaced by 1 before it is
    // read; the -2 lies below and reads back as 0.
    ind->AddTarget(a, 7);
    ind->AddTarget(b, -2);
    ind->AddTarget(a, 1);  // again: restyled, not duplicated
    ind->AddTarget(c, 0);
    EXPECT_EQ(ind->TargetCount(), 3u);
    EXPECT_EQ(ind->StyleOf(a), 1);
    EXPECT_EQ(ind->StyleOf(b), 0);
    ind->RemoveTarget(b);
    EXPECT_FALSE(ind->HasTarget(b));

    c.SetActive(false);  // inactive: kept, not drawn
    EXPECT_EQ(ind->ComputePlacements(kFlat, {1920, 1080}).size(), 1u);
    ui.world.Destroy(a);
    // The count is read after a placement pass over the destroyed target: only c is left, still
    // inactive, hence one entry and no arrow.
    ui.world.RunEndOfFrame();
    EXPECT_TRUE(ind->ComputePlacements(kFlat, {1920, 1080}).empty());
    EXPECT_EQ(ind->TargetCount(), 1u);

    LogCapture log;
    ind->styles.clear();
    // b was removed above, so this registers it afresh, now with no style to clamp to.
    ind->AddTarget(b, 2);
    EXPECT_EQ(ind->StyleOf(b), 0);
    EXPECT_TRUE(log.Contains("OffScreenIndicator on 'Indicator': `styles` is empty"));
}

TEST(OffScreenArrows, MarginIsInCanvasUnitsUnderACanvas) {
    // At half the reference size a margin of 40 canvas units is 20 pixels, so the arrow sits at
    // 960 - 20 = 940; a margin in pixels would give 920.
    UiScene ui({960, 540});  // half the reference size
    Object& holder = ui.world.CreateObject("Indicator", &ui.canvasObject);
    auto* ind = holder.AddComponent<OffScreenIndicator>();
    ind->styles.resize(1);
    ind->edgeMargin = 40;
    Object& t = ui.world.CreateObject("far");
    t.transform().SetPosition({5000, 270, 3});
    ind->AddTarget(t, 0);
    const auto& out = ind->ComputePlacements(kFlat, Canvas::ScreenSize());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FLOAT_EQ(out[0].screenPosition.x, 940);
}

}  // namespace
