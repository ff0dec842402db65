// The UI components as content sees them: registered names, fields and methods, loaded from a scene
// file and working together.
#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/AxisSlider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/OffScreenIndicator.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/SteeringWheel.hpp"
#include "engine/ui/Text.hpp"

using namespace slipway;
using namespace slipway::ui;
using slipway::ui::test::UiScene;

namespace {

TEST(UiContent, EveryComponentIsRegisteredUnderItsClassName) {
    slipway::ui::test::UiContext reset({1920, 1080});
    World world;
    for (const char* name : {"RectTransform", "Canvas", "CanvasGroup", "Text", "Image", "Button", "Slider",
                             "Toggle", "PointerEvents", "AxisSlider", "AxisStick", "AxisButton",
                             "VirtualButton", "SteeringWheel", "OffScreenIndicator"}) {
        const ComponentType* t = ComponentRegistry::Find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_NE(t->create, nullptr) << name;
    }
    // Fields and methods shared through the base classes are there too.
    EXPECT_NE(ComponentRegistry::Find("Button")->FindField("interactable"), nullptr);
    EXPECT_NE(ComponentRegistry::Find("Slider")->FindMethod("SetInteractable"), nullptr);
    EXPECT_NE(ComponentRegistry::Find("Text")->FindField("raycastTarget"), nullptr);
    EXPECT_NE(ComponentRegistry::Find("Image")->FindMethod("SetFillAmount"), nullptr);

    // A scene with a canvas takes presses without the app adding anything.
    EXPECT_EQ(world.GetSystem<EventSystem>(), nullptr);
    world.CreateObject("Canvas").AddComponent<Canvas>();
    EXPECT_NE(world.GetSystem<EventSystem>(), nullptr);
}

TEST(UiContent, ASceneFileBuildsAWorkingScreen) {
    // The scene has a canvas of its own beside the loaded one. It is needed here for the screen
    // size of 1920 x 1080, on which the expected rectangle rests, and for the event system that
    // takes the click.
    UiScene ui;
    // The button refers to `panel`, which encloses it, and to `bar`, which comes later in the
    // file, so references must resolve whatever the order of the objects. Its first call hides the
    // panel that holds both the button and the bar, and the second must still run after that.
    const char* text = R"({ "objects": [
      { "name": "HUD", "components": [ { "type": "Canvas", "scaleMode": "MatchWidth", "sortingOrder": 5 } ],
        "children": [
          { "id": "panel", "name": "Panel",
            "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
            "children": [
              { "name": "Weld", "components": [
                  { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                    "anchoredPosition": [-20, 20], "sizeDelta": [200, 100] },
                  { "type": "Image", "color": "#ff8800", "sprite": "textures/weld.png" },
                  { "type": "Button", "onClick": [
                      { "target": { "ref": "panel" }, "component": "Object", "method": "SetActive", "arg": false },
                      { "target": { "ref": "bar" }, "component": "Image", "method": "SetFillAmount", "arg": 0.25 } ] } ] },
              { "id": "bar", "name": "WeldFill", "components": [
                  { "type": "RectTransform" },
                  { "type": "Image", "fillMethod": "Horizontal", "fillOrigin": "Right", "fillAmount": 3 } ] },
              { "name": "Label", "components": [
                  { "type": "RectTransform" }, { "type": "Text", "text": "WELD", "alignment": "MiddleCenter", "fontSize": 40 } ] },
              { "name": "Volume", "components": [
                  { "type": "RectTransform" }, { "type": "Slider", "minValue": 0, "maxValue": 2, "value": 1.5, "wholeNumbers": false } ] },
              { "name": "Hoist", "components": [
                  { "type": "RectTransform" }, { "type": "AxisSlider", "axisName": "Hoist", "direction": "Vertical", "returnSpeed": 4 } ] },
              { "name": "Wheel", "components": [
                  { "type": "RectTransform" }, { "type": "SteeringWheel", "maximumSteeringAngle": 450, "wheelReleasedSpeed": 0 } ] },
              { "name": "Arrows", "components": [
                  { "type": "OffScreenIndicator", "edgeMargin": 30,
                    "styles": [ { "sprite": "textures/arrow.png", "color": [1, 0, 0], "size": [32, 48] } ] } ] }
            ] } ] } ] })";
    LoadReport report;
    auto roots = SceneLoader::LoadFromString(ui.world, text, "hud.json", report);
    // The message is built only when the assertion fails, so front() is not called on an empty
    // error list.
    ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
    // Only the HUD comes back as a root; the objects below it are reached by their path of names.
    ASSERT_EQ(roots.size(), 1u);
    Object& hud = *roots[0];
    auto* canvas = hud.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->scaleMode, CanvasScaleMode::MatchWidth);
    EXPECT_EQ(canvas->sortingOrder, 5);

    Object* weld = hud.Find("Panel/Weld");
    ASSERT_NE(weld, nullptr);
    const auto rect = weld->GetComponent<RectTransform>()->CanvasRect();
    ASSERT_TRUE(rect.has_value());
    // The panel stretches over the whole canvas, so the button's anchor is the corner (1920, 0).
    // The offset (-20, 20) puts its pivot at (1900, 20), and pivot (1, 0) makes that the lower
    // right corner. From there 200 x 100 reaches left to 1700 and up to 120.
    EXPECT_EQ(*rect, (UiRect{{1700, 20}, {1900, 120}}));
    // Hexadecimal 88 is 136 of 255, and a colour written without alpha is opaque.
    EXPECT_EQ(weld->GetComponent<Image>()->color, (Color{1.0f, 136.0f / 255.0f, 0.0f, 1.0f}));
    Image* fill = hud.Find("Panel/WeldFill")->GetComponent<Image>();
    EXPECT_EQ(fill->fillOrigin, ImageFillOrigin::Right);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);  // 3 from the file, clamped
    EXPECT_EQ(hud.Find("Panel/Label")->GetComponent<Text>()->alignment, TextAlignment::MiddleCenter);
    // 1.5 lies between 0 and 2 and whole numbers are off, so neither clamping nor rounding changes
    // it.
    EXPECT_FLOAT_EQ(hud.Find("Panel/Volume")->GetComponent<Slider>()->value(), 1.5f);
    EXPECT_EQ(hud.Find("Panel/Hoist")->GetComponent<AxisSlider>()->direction, AxisDirection::Vertical);
    EXPECT_FLOAT_EQ(hud.Find("Panel/Wheel")->GetComponent<SteeringWheel>()->maximumSteeringAngle, 450.0f);
    auto* arrows = hud.Find("Panel/Arrows")->GetComponent<OffScreenIndicator>();
    // Asserted first because the next line reads element 0.
    ASSERT_EQ(arrows->styles.size(), 1u);
    EXPECT_EQ(arrows->styles[0].size, Vec2(32, 48));

    // The bound click runs both calls.
    EXPECT_TRUE(ui.events.Click(*weld));
    // activeSelf is asked of the panel, the object the call was made on. The bar below it is then
    // inactive as well, yet its fill has gone from 1 to 0.25, which shows that hiding the panel
    // did not cut the list of calls short.
    EXPECT_FALSE(hud.Find("Panel")->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
}

}  // namespace
