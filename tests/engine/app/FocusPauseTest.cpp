// Focus loss pauses through the game's own pause button, and only where that button is shown and usable.
#include <gtest/gtest.h>

#include "engine/app/FocusPause.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiComponents.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;

namespace {
// Stands in for the game's screen actions under the name the app looks for.
struct ScreenActions : Component {
    int pauses = 0;
    void PauseButtonClick() {
        ++pauses;
        Time::SetTimeScale(0.0f);
    }
    static void Reflect(ComponentBuilder<ScreenActions>& b) { SLIPWAY_METHOD(b, PauseButtonClick); }
};

struct PauseScene {
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    PauseScene() {
        RegisterUiComponents();
        ComponentRegistry::Register<ScreenActions>(FocusPause::kComponent);
        Object& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        screen = &world.CreateObject("GameplayScreen", &canvas);
        Object& hud = world.CreateObject("HUD", &canvas);
        actions = hud.AddComponent<ScreenActions>();
        Object& pause = world.CreateObject("PauseButton", screen);
        button = pause.AddComponent<ui::Button>();
        button->onClick.calls.push_back(
            EventCall{Ref<Object>(&hud), FocusPause::kComponent, FocusPause::kMethod, {}});
    }
    World world;
    Object* screen = nullptr;
    ScreenActions* actions = nullptr;
    ui::Button* button = nullptr;
};
}  // namespace

TEST(FocusPause, PressesTheShownPauseButtonOnce) {
    PauseScene s;
    EXPECT_TRUE(FocusPause::Apply(s.world));
    EXPECT_EQ(s.actions->pauses, 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Already paused: a second focus loss changes nothing.
    EXPECT_FALSE(FocusPause::Apply(s.world));
    EXPECT_EQ(s.actions->pauses, 1);
}

TEST(FocusPause, LeavesTheGameAloneWhereNoPauseButtonIsUsable) {
    // Each row spoils one condition of a scene that would otherwise pause, so a refusal can be put
    // down to that change.
    const struct {
        const char* what;
        void (*change)(PauseScene&);
    } cases[] = {
        {"screen hidden", [](PauseScene& s) { s.screen->SetActive(false); }},
        {"button not interactable", [](PauseScene& s) { s.button->SetInteractable(false); }},
        {"button disabled", [](PauseScene& s) { s.button->SetEnabled(false); }},
        {"button bound elsewhere", [](PauseScene& s) { s.button->onClick.calls[0].method = "Resume"; }},
        {"target without the actions",
         [](PauseScene& s) {
             s.world.Destroy(*s.actions);
             // Runs the end of the frame so that the removal is complete before Apply looks for
             // the component.
             s.world.RunEndOfFrame();
         }},
    };
    for (const auto& c : cases) {
        PauseScene s;
        c.change(s);
        EXPECT_FALSE(FocusPause::Apply(s.world)) << c.what;
        // Still 1, the scale set by the reset: no pause got through by another route.
        EXPECT_EQ(Time::timeScale(), 1.0f) << c.what;
    }
}
