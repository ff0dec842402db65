// Slider values from drags and their change event, toggles, and image fill clamping.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "UiTestSupport.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"

using namespace slipway;
using namespace slipway::ui;
using slipway::ui::test::UiScene;

namespace {

// Stands in for a game component bound to a slider in content.
struct VolumeProbe : Component {
    std::vector<float> got;
    std::vector<int> gotInt;
    // Calls from content find their method by name, so a method left out here could not be the
    // target of an EventCall.
    static void Reflect(ComponentBuilder<VolumeProbe>& b) {
        SLIPWAY_METHOD(b, Take);
        SLIPWAY_METHOD(b, TakeInt);
    }
    void Take(float v) { got.push_back(v); }
    void TakeInt(int v) { gotInt.push_back(v); }
};

EventCall Call(Object& target, const char* method, EventArg arg = {}) {
    EventCall c;
    c.target = Ref<Object>(&target);
    c.component = "VolumeProbe";
    c.method = method;
    c.arg = std::move(arg);
    return c;
}

TEST(SliderDrag, DraggingSetsTheValueAndOpenCallsReceiveIt) {
    UiScene ui;
    // The scene registers only the UI components, so the probe's name has to be added before a
    // call can look it up.
    ComponentRegistry::Register<VolumeProbe>("VolumeProbe");
    Object& o = ui.Panel("Music", {200, 500}, {200, 40});  // x from 100 to 300
    auto* slider = o.AddComponent<Slider>();
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    Object& sink = ui.world.CreateObject("Sink");
    auto* probe = sink.AddComponent<VolumeProbe>();
    EventArg seven;
    seven.kind = EventArg::Kind::Float;
    seven.floatValue = 7;
    slider->onValueChanged.calls = {Call(sink, "Take"), Call(sink, "Take", seven), Call(sink, "TakeInt")};
    std::vector<float> seenByListener;
    // The listener gets no argument and asks the slider, so the new value must be stored before
    // the event is sent.
    slider->onValueChanged.AddListener([&] { seenByListener.push_back(slider->value()); });

    ui.events.PointerDown(0, {161, 500});  // 30.5 % -> 3.05 -> 3
    ui.events.PointerMove(0, {290, 520});  // 95 % -> 9.5 -> 10
    ui.events.PointerMove(0, {900, 520});  // past the end: still 10, no event
    ui.events.PointerUp(0, {900, 520});
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // Each change runs the calls in list order: 3 goes to the open call and 7 to the fixed one,
    // then 10 and 7 again. The move to x 900 clamps to 10, which is no change, so nothing is
    // added.
    EXPECT_EQ(probe->got, (std::vector<float>{3, 7, 10, 7}));
    EXPECT_EQ(probe->gotInt, (std::vector<int>{3, 10}));
    EXPECT_EQ(seenByListener, (std::vector<float>{3, 10}));
    // The open calls stay open for next time.
    EXPECT_EQ(slider->onValueChanged.calls[0].arg.kind, EventArg::Kind::None);

    slider->interactable = false;
    // x 110 is 5 % of the track, far from 10, so a press that got through would show.
    ui.Tap({110, 500});
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->SetValue(-4);  // code may still set it; clamped
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

// The tap at (400, 600) is 25 % from the left and 75 % from the bottom. The two reversed
// directions take the rest to one: 1 - 0.25 = 0.75 and 1 - 0.75 = 0.25.
TEST(SliderDrag, DirectionDecidesWhichEndIsTheMinimum) {
    struct Case {
        SliderDirection direction;
        float want;
    };
    const Case cases[] = {{SliderDirection::LeftToRight, 0.25f},
                          {SliderDirection::RightToLeft, 0.75f},
                          {SliderDirection::BottomToTop, 0.75f},
                          {SliderDirection::TopToBottom, 0.25f}};
    for (const Case& c : cases) {
        UiScene ui;
        auto* slider = ui.Panel("S", {500, 500}, {400, 400}).AddComponent<Slider>();  // 300 … 700 both ways
        slider->direction = c.direction;
        ui.Tap({400, 600});
        EXPECT_FLOAT_EQ(slider->value(), c.want) << int(c.direction);
    }
}

TEST(SliderDrag, ContentRangeIsRepairedAtLoad) {
    LogCapture log;
    UiScene ui;
    Object& o = ui.world.CreateObject("Bad", &ui.canvasObject);
    // The range is checked when the slider wakes, so the object is inactive while the fields are
    // set, as they would be by a scene file.
    o.SetActive(false);
    auto* slider = o.AddComponent<Slider>();
    slider->minValue = 5;
    slider->maxValue = 1;
    slider->SetValueWithoutNotify(9);
    o.SetActive(true);
    // The message gives the two limits as they were before the swap. Afterwards the range is 1 to
    // 5, and the stored 9 is brought down to 5.
    EXPECT_TRUE(log.Contains("Slider on 'Bad': maxValue 1 is below minValue 5; swapping them"));
    EXPECT_FLOAT_EQ(slider->minValue, 1);
    EXPECT_FLOAT_EQ(slider->value(), 5);
}

TEST(ToggleClick, ClickFlipsItShowsTheCheckmarkAndPassesTheState) {
    UiScene ui;
    Object& t = ui.Panel("Vibrate", {300, 300}, {80, 80});
    Object& check = ui.world.CreateObject("Check", &t);
    // Not a child of the toggle, so only the bound call can change its state.
    Object& extra = ui.world.CreateObject("Extra");
    t.SetActive(false);
    auto* toggle = t.AddComponent<Toggle>();
    toggle->checkmark = Ref<Object>(&check);
    EventCall show;
    show.target = Ref<Object>(&extra);
    show.component = "Object";
    show.method = "SetActive";  // no fixed argument: follows the toggle
    toggle->onValueChanged.calls.push_back(show);
    t.SetActive(true);
    // A toggle starts switched on, and the checkmark agrees with it on waking, before any click.
    EXPECT_TRUE(check.activeSelf());

    ui.Tap({300, 300});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check.activeSelf());
    EXPECT_FALSE(extra.activeSelf());
    ui.Tap({300, 300});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(extra.activeSelf());
}

TEST(ImageFill, AmountStaysWithinZeroAndOne) {
    UiScene ui;
    auto* image = ui.Panel("Bar", {100, 100}, {100, 10}).GetComponent<Image>();
    struct Case {
        float in, want;
    };
    const Case cases[] = {
        {0.5f, 0.5f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        image->SetFillAmount(c.in);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.want) << c.in;
    }
}

}  // namespace
