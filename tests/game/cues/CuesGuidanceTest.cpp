// The depth cues and the guidance on the real gameplay scene: every task of every level says what to do
// in a line that fits its panel on every screen shape, the hand-over shows a banner with the next step
// instead of whiting the view out, the hook view follows the player's stored choice, and a lifting
// machine's drop line is up only while that machine is in use.
#include "UiTestSupport.hpp"
#include "engine/app/DropLine.hpp"
#include "engine/app/InputSystem.hpp"
#include "engine/app/PreferenceEffects.hpp"
#include "engine/input/InputMap.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/Preferences.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/KeyHint.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/cues/HookView.hpp"
#include "game/cues/HudPlacement.hpp"
#include "game/cues/StepGuidance.hpp"
#include "game/cues/TaskInstruction.hpp"
#include "game/flow/PrefKeys.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "game/levels/PlayerConfig.hpp"
#include "game/levels/PlayerController.hpp"
#include "game/levels/Task.hpp"
#include "game/services/AnalyticsInitialization.hpp"
#include "game/ui/GamplayUIController.hpp"

using namespace slipway;
using namespace slipway::game;
using namespace slipway::game::test;

namespace {

struct CuesSceneTest : UiTest {
    void SetUp() override {
        UiTest::SetUp();
        Layers::Load();
        // The game's own keys, which the instructions name.
        Input::Current().SetMap(InputMap::Load(*Content::Resolve("input.json")));
        world.CreateObject("Analytics").AddComponent<AnalyticsInitialization>();
        scenes = &SceneManager::For(world);
        ASSERT_TRUE(scenes->LoadBuildList());
        ASSERT_TRUE(scenes->LoadSceneNow(4));
        Bind();
    }
    void TearDown() override {
        ui::Canvas::SetScreenSize(ui::Canvas::kDefaultReferenceResolution);
        UiTest::TearDown();
    }
    void Bind() {
        levels = GameController::instance->m_levelController.Get();
        ASSERT_NE(levels, nullptr);
        guidance = Find("Canvas/HUD").GetComponent<StepGuidance>();
        ASSERT_NE(guidance, nullptr);
        hookView = Find("Hook View Camera").GetComponent<HookView>();
        ASSERT_NE(hookView, nullptr);
    }
    // Steps until the task in progress has finished its set-up.
    Object* CurrentTask() {
        for (int i = 0; i < 10; ++i) {
            Object* task = levels->getCurrentTask();
            auto* config = task ? task->GetComponent<PlayerConfig>() : nullptr;
            if (config && config->hasPlayerInitialized) return task;
            Frames(1);
        }
        ADD_FAILURE() << "no task finished its set-up";
        return nullptr;
    }
    bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
    std::string TextOf(const std::string& path) { return Find(path).GetComponent<ui::Text>()->text; }
    static std::string Unwrapped(std::string s) {
        for (char& c : s)
            if (c == '\n') c = ' ';
        return s;
    }

    SceneManager* scenes = nullptr;
    LevelsController* levels = nullptr;
    StepGuidance* guidance = nullptr;
    HookView* hookView = nullptr;
};

}  // namespace

TEST_F(CuesSceneTest, EveryTaskOfEveryLevelSaysWhatToDoInALineThatFitsEveryScreen) {
    // The HUD canvas's width in canvas units at 1280x720, 1024x768, 2400x1080 and 1080x2340.
    std::vector<float> widths;
    ui::Canvas* canvas = ui::Canvas::RootOf(Find("Canvas/GameplayScreen"));
    ASSERT_NE(canvas, nullptr);
    for (Vec2 screen : {Vec2(1280, 720), Vec2(1024, 768), Vec2(2400, 1080), Vec2(1080, 2340)}) {
        ui::Canvas::SetScreenSize(screen);
        widths.push_back(canvas->CanvasSize().x);
    }
    ui::Canvas::SetScreenSize(ui::Canvas::kDefaultReferenceResolution);
    Object& levelsObject = levels->GetObject();
    ASSERT_EQ(levelsObject.childCount(), 9u);
    int tasks = 0;
    for (size_t l = 0; l < levelsObject.childCount(); ++l) {
        Object& level = *levelsObject.GetChild(l);
        bool first = true;
        for (size_t t = 0; t < level.childCount(); ++t) {
            Object& task = *level.GetChild(t);
            if (!task.GetComponent<PlayerConfig>()) continue;  // a character or a prop
            ++tasks;
            const std::string where = level.name() + "/" + task.name();
            auto* ti = task.GetComponent<TaskInstruction>();
            ASSERT_NE(ti, nullptr) << where << " has no instruction";
            EXPECT_FALSE(ti->instruction.empty()) << where;
            std::vector<std::string> unknown;
            const std::string shown = ui::KeyHint::Expand(ti->instruction, &unknown);
            EXPECT_TRUE(unknown.empty()) << where << " names " << (unknown.empty() ? "" : unknown[0])
                                         << ", which the input map does not bind";
            EXPECT_LE(shown.size(), 110u) << where << ": one short line, please";
            if (ti->hintControl) {
                EXPECT_TRUE(first) << where << ": only a level's first task points at a control";
                EXPECT_FALSE(ti->hintAxis.empty()) << where;
            }
            first = false;
            for (float w : widths) {
                const StepGuidance::Layout layout = guidance->LayOut(shown, w);
                EXPECT_LE(layout.width, w - 2.0f * 19.0f) << where << " at " << w;
                EXPECT_GE(layout.fontSize, guidance->minFontSize) << where << " at " << w;
                EXPECT_LE(layout.lines, 3) << where << " at " << w;
                EXPECT_EQ(Unwrapped(layout.text), shown) << where;
                size_t a = 0;
                float shortest = 1e9f, widest = 0.0f;
                for (int line = 0; line < layout.lines; ++line) {
                    const size_t b = std::min(layout.text.find('\n', a), layout.text.size());
                    const float width =
                        StepGuidance::MeasureWidth(layout.text.substr(a, b - a), layout.fontSize);
                    EXPECT_LE(width, layout.textWidth) << where << " at " << w << ", line " << line;
                    shortest = std::min(shortest, width);
                    widest = std::max(widest, width);
                    a = b + 1;
                }
                // Even lines, not a long one and a stub, and the panel no wider than they need.
                if (layout.lines > 1) {
                    EXPECT_GE(shortest, 0.5f * widest) << where << " at " << w << ":\n" << layout.text;
                }
                EXPECT_LE(layout.width, std::max(120.0f, widest + 60.0f)) << where << " at " << w;
            }
        }
    }
    EXPECT_EQ(tasks, 39);
}

TEST_F(CuesSceneTest, TheGuidanceShowsTheTaskAndItsHintAndGivesWayToNotifications) {
    ASSERT_NE(CurrentTask(), nullptr);
    Frames(2);
    ASSERT_TRUE(Shown("Canvas/GameplayScreen/StepGuidance"));
    EXPECT_EQ(Unwrapped(TextOf("Canvas/GameplayScreen/StepGuidance/Text")),
              "Bring the hook to the green marker: TRAVEL (L/J), TROLLEY (I/K), HOIST (Z/X)")
        << "the keys as the sliders' labels name them";
    // The panel stays clear of the timer and the top buttons.
    const auto panel = ui::RectTransform::CanvasRectOf(Find("Canvas/GameplayScreen/StepGuidance"));
    ASSERT_TRUE(panel);
    for (const char* other : {"Canvas/GameplayScreen/Timer", "Canvas/GameplayScreen/CameraButton",
                              "Canvas/GameplayScreen/PauseButton", "Canvas/GameplayScreen/HookButton"}) {
        const auto r = HudPlacement::ShownRect(&Find(other));
        ASSERT_TRUE(r) << other;
        EXPECT_FALSE(HudPlacement::Overlaps(*panel, *r)) << other;
    }

    // The first task points at the travel slider until the player moves it.
    ASSERT_TRUE(guidance->HintShown());
    const auto hint = ui::RectTransform::CanvasRectOf(Find("Canvas/GameplayScreen/ControlHint"));
    const auto slider =
        ui::RectTransform::CanvasRectOf(Find("Canvas/GameplayScreen/ControlPanels/RoofCraneUI/CraneTravel"));
    ASSERT_TRUE(hint && slider);
    EXPECT_TRUE(hint->Contains(slider->Center()));
    Input::SetVirtualAxis("CraneTravel", 1.0f);
    Frames(2);
    Input::SetVirtualAxis("CraneTravel", 0.0f);
    Frames(2);
    EXPECT_FALSE(guidance->HintShown()) << "answered: it does not come back for this task";

    // A notification takes the place; the guidance comes back after it.
    Find("Canvas/HUD").GetComponent<GamplayUIController>()->SetGPNotification("Hook the part");
    Frames(1);
    EXPECT_FALSE(Shown("Canvas/GameplayScreen/StepGuidance"));
    Seconds(3.1f);
    EXPECT_TRUE(Shown("Canvas/GameplayScreen/StepGuidance"));
    EXPECT_EQ(TextOf("Canvas/GameplayScreen/NotificationPanel/Frame/Message"), "Hook the part")
        << "the notification's own text is as the game sets it";
}

TEST_F(CuesSceneTest, TheInstructionNamesThePlayersKeysAsTheSliderDoes) {
    ASSERT_NE(CurrentTask(), nullptr);
    Frames(2);
    const char* label = "Canvas/GameplayScreen/ControlPanels/RoofCraneUI/CraneTravel/KeyHint";
    ASSERT_TRUE(Find(label).GetComponent<ui::KeyHint>()) << label;
    // The player moves the bridge's travel to B/N on the settings screen.
    Preferences& prefs = Preferences::For(world);
    PreferenceEffects::For(world).SetContentMap(InputMap::Load(*Content::Resolve("input.json")));
    prefs.Get().SetBindings(pref::kKeyboardBindings, {{"CraneTravel+", {"B"}}, {"CraneTravel-", {"N"}}});
    prefs.Changed(pref::kKeyboardBindings);
    Frames(1);
    EXPECT_EQ(TextOf(label), "B/N");
    EXPECT_EQ(Unwrapped(TextOf("Canvas/GameplayScreen/StepGuidance/Text")),
              "Bring the hook to the green marker: TRAVEL (B/N), TROLLEY (I/K), HOIST (Z/X)")
        << "the line in view follows at once";
}

TEST_F(CuesSceneTest, TheHandOverShowsABannerWithTheNextStepAndKeepsTheViewClear) {
    Object* first = CurrentTask();
    ASSERT_NE(first, nullptr);
    first->GetComponent<PlayerConfig>()->EndTask();
    Seconds(1.0f);  // the task's delay
    Frames(1);
    ASSERT_TRUE(Shown("Canvas/GameplayScreen/BlinkPanel"));
    EXPECT_FALSE(Shown("Canvas/GameplayScreen/StepGuidance")) << "the banner has the floor";
    EXPECT_TRUE(Shown("Canvas/GameplayScreen/BlinkPanel/Banner"));
    EXPECT_EQ(TextOf("Canvas/GameplayScreen/BlinkPanel/Banner/Title"), "TASK COMPLETE");
    EXPECT_EQ(Unwrapped(TextOf("Canvas/GameplayScreen/BlinkPanel/Banner/Next")),
              "NEXT: Lower the hook onto the plate to pick it up: HOIST slider or X")
        << "the foreman between the tasks is skipped";
    // Through the whole hand-over the full-screen panel never covers the view; the rim pulses instead.
    auto* panel = Find("Canvas/GameplayScreen/BlinkPanel").GetComponent<ui::Image>();
    auto* rim = Find("Canvas/GameplayScreen/BlinkPanel/Rim/Top").GetComponent<ui::Image>();
    float brightestRim = 0.0f;
    while (Shown("Canvas/GameplayScreen/BlinkPanel")) {
        EXPECT_LT(panel->color.a, 0.01f);
        brightestRim = std::max(brightestRim, rim->color.a);
        Frames(1);
    }
    EXPECT_GT(brightestRim, 0.8f);
    // The hand-over ends as before: the next task starts and its line shows.
    Object* next = CurrentTask();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "PickTask bottom plate");
    Frames(2);
    EXPECT_EQ(Unwrapped(TextOf("Canvas/GameplayScreen/StepGuidance/Text")),
              "Lower the hook onto the plate to pick it up: HOIST slider or X");
    EXPECT_FALSE(guidance->HintShown()) << "hints belong to a level's first task";
}

TEST_F(CuesSceneTest, TheHookViewFollowsThePlayersChoiceAcrossLoads) {
    ASSERT_NE(CurrentTask(), nullptr);
    Frames(2);
    auto hookPreference = [&] { return Preferences::For(world).Get().GetBool(pref::kHookView); };
    EXPECT_TRUE(hookPreference());
    EXPECT_TRUE(hookView->Showing()) << "on by default while a lifting machine is in use";
    EXPECT_TRUE(Shown("Canvas/GameplayScreen/HookButton"));
    EXPECT_EQ(Unwrapped(TextOf("Canvas/GameplayScreen/HookButton/Caption")), "HOOK ON");
    // The picture fills its frame, which sits clear of the crane's panel.
    const auto frame = ui::RectTransform::CanvasRectOf(Find("Canvas/GameplayScreen/HookViewFrame"));
    const auto panel =
        ui::RectTransform::CanvasRectOf(Find("Canvas/GameplayScreen/ControlPanels/RoofCraneUI"));
    ASSERT_TRUE(frame && panel);
    EXPECT_FALSE(HudPlacement::Overlaps(*frame, *panel));
    const Vec4 viewport = Find("Hook View Camera").GetComponent<render::Camera>()->viewportRect;
    const Vec2 canvas = ui::Canvas::RootOf(Find("Canvas"))->CanvasSize();
    EXPECT_NEAR(viewport.x, frame->min.x / canvas.x, 1e-4f);
    EXPECT_NEAR(viewport.w, frame->Size().y / canvas.y, 1e-4f);
    // It looks straight down.
    EXPECT_NEAR(Find("Hook View Camera").transform().forward().y, -1.0f, 1e-3f);

    // The H key (through the game's input map) switches it off and the choice is stored at once.
    Input::Current().SetMap(InputMap::Load(*Content::Resolve("input.json")));
    bool press = true;
    world.AddSystem<InputSystem>().platformEvents = [&press](InputState& state) {
        state.OnKey(Key::H, press);
        press = false;
    };
    Frames(2);
    EXPECT_FALSE(hookPreference());
    EXPECT_FALSE(hookView->Showing());
    EXPECT_FALSE(Find("Hook View Camera").GetComponent<render::Camera>()->Enabled());
    EXPECT_EQ(Unwrapped(TextOf("Canvas/GameplayScreen/HookButton/Caption")), "HOOK OFF");

    // A new load (a restart) keeps it off; the button brings it back.
    ASSERT_TRUE(scenes->LoadSceneNow(4));
    Bind();
    ASSERT_NE(CurrentTask(), nullptr);
    Frames(2);
    EXPECT_FALSE(hookView->Showing());
    hookView->Toggle();
    Frames(1);
    EXPECT_TRUE(hookPreference());
    EXPECT_TRUE(hookView->Showing());

    // An older game's stored choice is taken over once, at the next load, and leaves the store.
    Prefs::SetInt(PrefKeys::HookView, 0);
    ASSERT_TRUE(scenes->LoadSceneNow(4));
    Bind();
    Frames(2);
    EXPECT_FALSE(hookPreference());
    EXPECT_FALSE(hookView->Showing());
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::HookView));
}

TEST_F(CuesSceneTest, TurningThePhoneMovesTheHookViewToThatOrientationsPlace) {
    // As loaded, before the hook view first places its frame (placing writes over the authored fields).
    Object& frameObject = Find("Canvas/GameplayScreen/HookViewFrame");
    const auto* loaded = frameObject.GetComponent<ui::RectTransform>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->portrait.Any()) << "the frame has an upright place of its own";
    const ui::RectTransform::Placement wideRt = loaded->PlacementFor(false),
                                       uprightRt = loaded->PlacementFor(true);
    ASSERT_NE(CurrentTask(), nullptr);
    // Where each orientation authored the frame, measured off the canvas's top-left corner.
    struct Authored {
        Vec2 fromTopLeft, size;
    };
    auto authored = [&](bool portrait) {
        const auto& p = portrait ? uprightRt : wideRt;
        return Authored{{p.anchoredPosition.x, -p.anchoredPosition.y}, p.sizeDelta};
    };
    const Authored wide = authored(false), upright = authored(true);
    ASSERT_NE(wide.size, upright.size);
    auto* canvas = ui::Canvas::RootOf(frameObject);
    // Landscape, upright, and back: each time the frame takes that orientation's place and size (below it
    // if the guidance panel is in the way), and the picture follows it.
    for (Vec2 screen : {Vec2(1920, 1080), Vec2(1080, 2340), Vec2(1280, 720), Vec2(1080, 1920)}) {
        ui::Canvas::SetScreenSize(screen);
        Frames(2);
        const std::string where = fmt::format("{}x{}", screen.x, screen.y);
        ASSERT_TRUE(hookView->Showing()) << where;
        const Authored& want = canvas->IsPortrait() ? upright : wide;
        const auto r = ui::RectTransform::CanvasRectOf(frameObject);
        ASSERT_TRUE(r) << where;
        const Vec2 size = canvas->CanvasSize();
        EXPECT_NEAR(r->min.x, want.fromTopLeft.x, 0.5f) << where;
        EXPECT_GE(size.y - r->max.y, want.fromTopLeft.y - 0.5f) << where;
        EXPECT_NEAR(r->Size().x, want.size.x, 0.5f) << where;
        EXPECT_NEAR(r->Size().y, want.size.y, 0.5f) << where;
        const Vec4 viewport = Find("Hook View Camera").GetComponent<render::Camera>()->viewportRect;
        EXPECT_NEAR(viewport.z, r->Size().x / size.x, 1e-4f) << where;
    }
}

TEST_F(CuesSceneTest, ADropLineIsUpOnlyWhileItsMachineIsInUse) {
    ASSERT_NE(CurrentTask(), nullptr);
    Frames(2);
    PlayerController* players = GameController::instance->m_playerController.Get();
    Object* crane = players->m_player();
    ASSERT_NE(crane, nullptr);
    auto* line = crane->GetComponent<DropLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->Enabled());
    ASSERT_TRUE(line->HasHit()) << "the hook hangs over the yard";
    EXPECT_GT(line->Length(), 0.5f);
    // Any other lifting machine in the scene keeps its line down.
    std::vector<DropLine*> all;
    players->GetObject().GetComponentsInChildren<DropLine>(all, true);
    EXPECT_GE(all.size(), 6u);
    for (DropLine* other : all) {
        if (&other->GetObject() == crane) continue;
        EXPECT_FALSE(other->IsActiveAndEnabled()) << other->GetObject().name();
    }
}
