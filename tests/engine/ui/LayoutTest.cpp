// Rect layout from anchors, pivots and sizes at two screen shapes, the transform's offset and scale,
// and the screen <-> canvas mapping of both scale modes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"

using namespace slipway;
using namespace slipway::ui;
using slipway::ui::test::UiScene;

namespace {

// ASSERT_TRUE returns from this helper only, which keeps the lines below from reading an empty
// optional; the calling test carries on with its next check.
void ExpectRect(const std::optional<UiRect>& got, UiRect want, const std::string& what) {
    ASSERT_TRUE(got.has_value()) << what;
    EXPECT_NEAR(got->min.x, want.min.x, 1e-3f) << what;
    EXPECT_NEAR(got->min.y, want.min.y, 1e-3f) << what;
    EXPECT_NEAR(got->max.x, want.max.x, 1e-3f) << what;
    EXPECT_NEAR(got->max.y, want.max.y, 1e-3f) << what;
}

TEST(RectLayout, AnchorsAndPivotsFollowTheCanvasAtTwoScreenShapes) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        UiRect wide;    // 1920 x 1080: canvas 1920 x 1080
        UiRect narrow;  // 960 x 720, matching height: canvas 1440 x 1080
    };
    const Case cases[] = {
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {{10, 20}, {110, 70}},
         {{10, 20}, {110, 70}}},
        {"top-right corner, pivot at its own corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {200, 100},
         {{1710, 970}, {1910, 1070}},
         {{1230, 970}, {1430, 1070}}},
        {"stretched with a 20 unit border",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {{20, 20}, {1900, 1060}},
         {{20, 20}, {1420, 1060}}},
        {"bar across the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 30},
         {-100, 80},
         {{50, 30}, {1870, 110}},
         {{50, 30}, {1390, 110}}},
        {"centred, nudged right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 0},
         {300, 200},
         {{910, 440}, {1210, 640}},
         {{670, 440}, {970, 640}}},
    };
    for (const Case& c : cases) {
        UiScene ui;
        Object& o = ui.world.CreateObject("w", &ui.canvasObject);
        auto* rt = o.AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.sizeDelta;
        ExpectRect(rt->CanvasRect(), c.wide, std::string(c.what) + " @1920x1080");
        Canvas::SetScreenSize({960, 720});
        ExpectRect(rt->CanvasRect(), c.narrow, std::string(c.what) + " @960x720");
        const float s = 720.0f / 1080.0f;
        ExpectRect(rt->ScreenRect(), {c.narrow.min * s, c.narrow.max * s},
                   std::string(c.what) + " screen @960x720");
    }
}

TEST(RectLayout, TransformOffsetAndScaleCarryToChildren) {
    UiScene ui;
    Object& parent = ui.Box("parent", {150, 150}, {100, 100});
    Object& child = ui.world.CreateObject("child", &parent);
    auto* rt = child.AddComponent<RectTransform>();
    // With the pivot at its lower-left corner the child starts exactly at the parent's corner,
    // (100, 100); a centred pivot would start it at (95, 95).
    rt->pivot = {0, 0};
    rt->SetAnchoredRect({0, 0}, {0, 0}, {10, 10});
    Object& filler = ui.world.CreateObject("filler", &parent);  // no RectTransform: fills its parent

    ExpectRect(rt->CanvasRect(), {{100, 100}, {110, 110}}, "unscaled");
    // Scaling about the parent's pivot (its centre, 150,150) doubles the child's offset from it too.
    parent.transform().SetLocalScale({2, 2, 1});
    ExpectRect(RectTransform::CanvasRectOf(parent), {{50, 50}, {250, 250}}, "scaled parent");
    // The child's edges lie 50 and 40 units below the centre at 150. Doubled, they lie 100 and 80
    // below it, which gives 50 and 70.
    ExpectRect(rt->CanvasRect(), {{50, 50}, {70, 70}}, "child of scaled parent");
    ExpectRect(RectTransform::CanvasRectOf(filler), {{50, 50}, {250, 250}}, "filler of scaled parent");
    // Local position slides the whole subtree in parent units (a row of cards moved by game code).
    parent.transform().SetLocalPosition({-610, 0, 0});
    // The shift is not multiplied by the parent's own scale: 50 - 610 = -560 and 70 - 610 = -540.
    ExpectRect(rt->CanvasRect(), {{-560, 50}, {-540, 70}}, "moved and scaled");

    // Nothing above it is a canvas: no rect.
    Object& loose = ui.world.CreateObject("loose");
    EXPECT_FALSE(RectTransform::CanvasRectOf(loose).has_value());
    // A disabled canvas counts as none, so rects below it vanish although the objects are still
    // there.
    ui.canvas.SetEnabled(false);
    EXPECT_FALSE(rt->CanvasRect().has_value());
}

TEST(CanvasScale, ScreenAndCanvasPointsMapBothWays) {
    struct Case {
        Vec2 screen;
        CanvasScaleMode mode;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {
        {{1920, 1080}, CanvasScaleMode::MatchHeight, 1.0f, {1920, 1080}},
        {{960, 720}, CanvasScaleMode::MatchHeight, 720.0f / 1080.0f, {1440, 1080}},
        {{960, 720}, CanvasScaleMode::MatchWidth, 0.5f, {1920, 1440}},
        {{2560, 1080}, CanvasScaleMode::MatchHeight, 1.0f, {2560, 1080}},
        // Expand: the smaller factor, so the canvas covers the reference both ways and grows in one.
        {{1280, 720}, CanvasScaleMode::Expand, 1280.0f / 1920.0f, {1920, 1080}},
        {{1024, 768}, CanvasScaleMode::Expand, 1024.0f / 1920.0f, {1920, 1440}},
        {{2400, 1080}, CanvasScaleMode::Expand, 1.0f, {2400, 1080}},
        // Taller than wide: against the portrait reference (1080 x 1920), still the smaller factor.
        {{1080, 2340}, CanvasScaleMode::Expand, 1.0f, {1080, 2340}},
        {{540, 1170}, CanvasScaleMode::Expand, 0.5f, {1080, 2340}},
        {{1536, 2048}, CanvasScaleMode::Expand, 2048.0f / 1920.0f, {1440, 1920}},
        {{1080, 2340}, CanvasScaleMode::MatchHeight, 2340.0f / 1920.0f, {886.15f, 1920}},
        {{0, 0}, CanvasScaleMode::Expand, 1.0f, {0, 0}},
        // A minimised window: no division by zero, the mapping stays usable.
        {{0, 0}, CanvasScaleMode::MatchHeight, 1.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        UiScene ui(c.screen);
        ui.canvas.scaleMode = c.mode;
        EXPECT_FLOAT_EQ(ui.canvas.ScaleFactor(), c.scale);
        EXPECT_NEAR(ui.canvas.CanvasSize().x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(ui.canvas.CanvasSize().y, c.canvasSize.y, 1e-2f);
        const Vec2 p = ui.canvas.ScreenToCanvas({300, 200});
        EXPECT_NEAR(p.x, 300 / c.scale, 1e-3f);
        EXPECT_NEAR(p.y, 200 / c.scale, 1e-3f);
        const Vec2 back = ui.canvas.CanvasToScreen(p);
        EXPECT_NEAR(back.x, 300, 1e-3f);
        EXPECT_NEAR(back.y, 200, 1e-3f);
    }
}

TEST(RectLayout, PortraitOverridesApplyOnlyWhileTheScreenIsUpright) {
    UiScene ui;
    ui.canvas.scaleMode = CanvasScaleMode::Expand;
    Object& bar = ui.world.CreateObject("bar", &ui.canvasObject);
    auto* rt = bar.AddComponent<RectTransform>();
    bar.AddComponent<Image>();
    rt->SetAnchoredRect({0.5f, 0.5f}, {0, 300}, {1400, 200});
    // Only some fields overridden: a bar across the bottom, the pivot and the width left as they are.
    rt->portrait.anchorMin = {0, 0};
    rt->portrait.anchorMax = {1, 0};
    rt->portrait.anchoredPosition = {0, 150};
    rt->portrait.sizeDelta = {-60, 240};
    Object& child = ui.world.CreateObject("child", &bar);
    auto* crt = child.AddComponent<RectTransform>();
    crt->SetAnchoredRect({1, 1}, {-50, -50}, {100, 100});  // no overrides: follows its parent's rect

    const UiRect landscape{{260, 740}, {1660, 940}};
    struct Step {
        Vec2 screen;
        bool portrait;
    };
    // Rotating back and forth re-lays out each time; landscape is exactly what it was.
    for (const Step& s : {Step{{1920, 1080}, false}, Step{{1080, 2340}, true}, Step{{1280, 720}, false},
                          Step{{540, 1170}, true}, Step{{2340, 1080}, false}, Step{{1080, 1080}, false}}) {
        Canvas::SetScreenSize(s.screen);
        const std::string what = fmt::format("{}x{}", s.screen.x, s.screen.y);
        EXPECT_EQ(rt->InPortrait(), s.portrait) << what;
        const Vec2 canvas = ui.canvas.CanvasSize();
        if (s.portrait) {
            ExpectRect(rt->CanvasRect(), {{30, 30}, {1050, 270}}, "bar " + what);
            ExpectRect(crt->CanvasRect(), {{950, 170}, {1050, 270}}, "child " + what);
        } else {
            const Vec2 shift{(canvas.x - 1920) / 2, (canvas.y - 1080) / 2};
            ExpectRect(rt->CanvasRect(), {landscape.min + shift, landscape.max + shift}, "bar " + what);
        }
        // Presses follow the same layout as the picture: the bar's corner takes them in either shape.
        const auto screenRect = rt->ScreenRect();
        ASSERT_TRUE(screenRect);
        EXPECT_EQ(ui.events.Raycast(screenRect->min + Vec2(2.0f)), &bar) << what;
    }
}

TEST(RectLayout, PortraitOverridesReadFromContent) {
    UiScene ui({1080, 2340});
    ui.canvas.scaleMode = CanvasScaleMode::Expand;
    auto* rt = ui.world.CreateObject("w", &ui.canvasObject).AddComponent<RectTransform>();
    EXPECT_FALSE(rt->portrait.Any()) << "nothing overridden by default";
    const RectTransform::Placement same = rt->PlacementFor(true);
    EXPECT_EQ(same.sizeDelta, rt->sizeDelta);
    EXPECT_EQ(same.anchorMin, rt->anchorMin);
    rt->portrait.pivot = {0, 1};
    EXPECT_TRUE(rt->portrait.Any());
    EXPECT_EQ(rt->PlacementFor(true).pivot, Vec2(0, 1));
    EXPECT_EQ(rt->PlacementFor(false).pivot, Vec2(0.5f, 0.5f));
}

TEST(CanvasScale, BadReferenceResolutionFallsBackWithALogLine) {
    LogCapture log;
    UiScene ui;
    Object& o = ui.world.CreateObject("Odd");
    // The canvas is built detached so that the bad value is already set when it is attached, which
    // is when it gets checked.
    auto owned = std::make_unique<Canvas>();
    owned->referenceResolution = {0, 1080};
    Canvas* c = static_cast<Canvas*>(o.AttachComponent(std::move(owned)));
    EXPECT_TRUE(log.Contains("Canvas on 'Odd': referenceResolution must be positive"));
    // The whole pair is replaced, including the valid height. Read it through c, since owned is
    // empty after the move.
    EXPECT_EQ(c->referenceResolution, Canvas::kDefaultReferenceResolution);
}

}  // namespace
