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
        {"up and left, meets the top first", {-1000, 2000, 5}, true, {960 - 1960 * 500.0f / 1460, 1040}, 143.3174f},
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

TEST(OffScreenArrows, RegisterClampsStylesAndForgetsDeadTargets) {
    UiScene ui;
    Object& holder = ui.world.CreateObject("Indicator");
    auto* ind = holder.AddComponent<OffScreenIndicator>();
    ind->styles.resize(3);
    Object& a = ui.world.CreateObject("a");
    Object& b = ui.world.CreateObject("b");
    Object& c = ui.world.CreateObject("c");
    for (Object* o : {&a, &b, &c}) o->transform().SetPosition({-500, 0, 1});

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
    ui.world.RunEndOfFrame();
    EXPECT_TRUE(ind->ComputePlacements(kFlat, {1920, 1080}).empty());
    EXPECT_EQ(ind->TargetCount(), 1u);

    LogCapture log;
    ind->styles.clear();
    ind->AddTarget(b, 2);
    EXPECT_EQ(ind->StyleOf(b), 0);
    EXPECT_TRUE(log.Contains("OffScreenIndicator on 'Indicator': `styles` is empty"));
}

TEST(OffScreenArrows, MarginIsInCanvasUnitsUnderACanvas) {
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

TEST(OffScreenArrows, KeepOffTheHudPartsTheyAreToldToAvoid) {
    UiScene ui;  // 1920 x 1080: canvas units are pixels
    Object& holder = ui.world.CreateObject("Indicator");
    auto* ind = holder.AddComponent<OffScreenIndicator>();
    ind->styles.resize(1);
    ind->styles[0].size = {60, 60};
    ind->edgeMargin = 40;
    // A control panel in the bottom-right corner and a button at the top that is switched off.
    Object& panel = ui.Box("Panel", {1620, 270}, {600, 540});  // x 1320 … 1920, y 0 … 540
    Object& hidden = ui.Box("Hidden", {960, 1000}, {400, 160});
    hidden.SetActive(false);
    ind->avoid = {Ref<Object>(&panel), Ref<Object>(&hidden)};

    Object& right = ui.world.CreateObject("right, low");  // would sit on the panel's edge strip
    right.transform().SetPosition({3000, 340, 5});
    Object& under = ui.world.CreateObject("under the panel");  // on screen, but the panel hides it
    under.transform().SetPosition({1700, 200, 5});
    Object& up = ui.world.CreateObject("above");  // under the switched-off button: left alone
    up.transform().SetPosition({960, 5000, 5});
    Object& free = ui.world.CreateObject("in the free area");
    free.transform().SetPosition({600, 600, 5});
    for (Object* o : {&right, &under, &up, &free}) ind->AddTarget(*o, 0);

    const auto& out = ind->ComputePlacements(kFlat, {1920, 1080});
    ASSERT_EQ(out.size(), 3u);
    for (const IndicatorPlacement& p : out) {
        // Clear of the panel by half an arrow, and still on the line from the centre towards the target.
        const bool onPanel = p.screenPosition.x > 1320 - 30 && p.screenPosition.y < 540 + 30;
        EXPECT_FALSE(onPanel) << p.target->name() << " at " << p.screenPosition.x << ", " << p.screenPosition.y;
        const Vec3 t = p.target->transform().position();
        const Vec2 toTarget = glm::normalize(Vec2(t.x, t.y) - Vec2(960, 540));
        const Vec2 toArrow = glm::normalize(p.screenPosition - Vec2(960, 540));
        EXPECT_NEAR(glm::dot(toTarget, toArrow), 1.0f, 1e-3f) << p.target->name();
    }
    EXPECT_EQ(out[0].target->name(), "right, low");
    EXPECT_EQ(out[1].target->name(), "under the panel");
    EXPECT_EQ(out[2].target->name(), "above");
    EXPECT_NEAR(out[2].screenPosition.y, 1040.0f, 1e-2f) << "a hidden part is not in the way";
}
