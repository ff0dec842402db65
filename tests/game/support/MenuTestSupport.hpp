#pragma once
// Shared set-up of the menu and services scenario tests: the real content and build list, a fresh
// world per launch with the engine systems a run has (input, services, scenes, UI events), recording
// advertising and analytics adapters, a recording URL launcher, the in-memory stored settings, and
// presses on real buttons through the UI event system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.hpp"
#include "engine/app/Application.hpp"
#include "engine/app/InputSystem.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/Layers.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/MainThreadQueue.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "engine/services/RecordingAnalytics.hpp"
#include "engine/services/ServicesSystem.hpp"
#include "engine/services/UrlOpener.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/GameComponents.hpp"
#include "game/flow/SceneController.hpp"
#include "game/ui/GenericUIFunctions.hpp"
#include "game/ui/LoadingController.hpp"
#include "game/ui/RewardedVideoUIController.hpp"
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::game::menutest {

// The screen actions the gameplay and briefing scenes need, as they are to be set in those scenes'
// content: a GenericUIFunctions on each screen whose buttons call it, the extra-time offer's controller,
// the briefing's loading controller, and each button bound to its action. Only what the content does
// not carry yet is added, so the scenes' own bindings, once there, are the ones clicked.
inline void WireScreenActions(World& world) {
    auto actions = [&](const char* screen) -> Object* {
        Object* o = world.FindByPath(std::string("Canvas/") + screen);
        if (o && !o->GetComponent<GenericUIFunctions>()) o->AddComponent<GenericUIFunctions>();
        return o;
    };
    auto bind = [&](Object* screen, const char* buttonName, const char* component, const char* method) {
        Object* b = screen ? screen->Find(buttonName) : nullptr;
        auto* button = b ? b->GetComponent<ui::Button>() : nullptr;
        if (!button || !button->onClick.calls.empty()) return;
        button->onClick.calls.push_back(EventCall{Ref<Object>(screen), component, method, {}});
    };
    if (Object* hud = actions("GameplayScreen")) {
        bind(hud, "PauseButton", "GenericUIFunctions", "PauseButtonClick");
        bind(hud, "InfoButton", "GenericUIFunctions", "InfoButtonClick");
    }
    if (Object* pause = actions("PauseScreen")) {
        bind(pause, "ResumeButton", "GenericUIFunctions", "ResumeButtonClick");
        bind(pause, "RestartButton", "GenericUIFunctions", "Restart");
        bind(pause, "HomeButton", "GenericUIFunctions", "Home");
    }
    actions("ObjectiveScreen");
    for (const char* end :
         {"LevelCompleteScreen", "GameCompleteScreen", "TimesUpScreen", "LevelFailScreen"}) {
        Object* screen = actions(end);
        bind(screen, "HomeButton", "GenericUIFunctions", "Home");
        bind(screen, "RestartButton", "GenericUIFunctions", "Restart");
    }
    bind(world.FindByPath("Canvas/LevelCompleteScreen"), "NextButton", "GenericUIFunctions", "GotoNextLevel");
    if (Object* offer = actions("TimesUpRewardedVideoScreen")) {
        if (!offer->GetComponent<RewardedVideoUIController>()) {
            auto* rv = offer->AddComponent<RewardedVideoUIController>();
            Object* label = offer->Find("Offer");
            rv->timeRvText = label ? label->GetComponent<ui::Text>() : nullptr;
        }
        bind(offer, "WatchButton", "RewardedVideoUIController", "WatchTimeVideo");
        bind(offer, "CloseButton", "RewardedVideoUIController", "CloseTimeRVScreen");
    }
    if (Object* loading = world.FindByPath("Canvas/LoadingScreen");
        loading && !loading->GetComponent<LoadingController>()) {
        auto* lc = loading->AddComponent<LoadingController>();
        Object* fill = loading->Find("ProgressBar/Fill");
        lc->movingObject = fill ? fill->GetComponent<ui::Image>() : nullptr;
        lc->waitTime = 2.0f;
    }
}

// Feeds key events into the frame's input right after the input system has begun the frame, where
// the window's events land in a real run.
struct KeyFeed : WorldSystem {
    KeyFeed() { order = -999; }
    void BeginFrame() override {
        for (const auto& [key, down] : pending) Input::Current().OnKey(key, down);
        pending.clear();
    }
    std::vector<std::pair<Key, bool>> pending;
};

struct MenuTest : ::testing::Test {
    static constexpr float kDt = 1.0f / 60.0f;
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it

    void SetUp() override {
        RegisterEngineComponents();
        RegisterUiComponents();
        RegisterAnimComponents();
        RegisterGameComponents();
        Content::SetRoot(SLIPWAY_CONTENT_DIR);
        Layers::Load();
        MainThreadQueue::RunPending();  // nothing from an earlier test answers into this one
        Ads::Use(&ads);
        Analytics::Use(&analytics);
        UrlOpener::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        NewLaunch();
    }
    void TearDown() override {
        m_world.reset();
        MainThreadQueue::RunPending();
        Ads::Use(nullptr);
        Analytics::Use(nullptr);
        UrlOpener::SetLauncher(nullptr);
    }

    // A new run of the game: a fresh world and clock; the stored settings stay.
    void NewLaunch() {
        m_world.reset();
        Time::Reset();
        Time::SetTimeScale(1.0f);
        Input::Reset();
        m_world = std::make_unique<World>();
        m_world->AddSystem<InputSystem>();
        keys = &m_world->AddSystem<KeyFeed>();
        ServicesSystem::For(*m_world);
        scenes = &SceneManager::For(*m_world);
        scenes->waitForAsyncAtEndOfFrame = true;
        ASSERT_TRUE(scenes->LoadBuildList());
        ui::EventSystem::For(*m_world);
    }
    void LoadScene(int buildIndex) {
        LogCapture log;
        ASSERT_TRUE(scenes->LoadSceneNow(buildIndex)) << "scene " << buildIndex << " loads without errors";
    }
    // Adds the roots of a scene written in the test (the content root stays the game's).
    void LoadInline(const std::string& json) {
        LoadReport report;
        SceneLoader::LoadFromString(world(), json, "inline-test.json", report);
        ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
    }

    World& world() { return *m_world; }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) world().RunFrame(dt);
    }
    // Steps frames until `seconds` of game time have passed from now.
    void Seconds(float seconds) {
        const float until = Time::time() + seconds;
        while (Time::time() + 1e-4f < until) world().RunFrame(kDt);
    }
    // The object at the path from a root; a missing one fails the test.
    Object* Find(const std::string& path) {
        Object* o = world().FindByPath(path);
        if (!o) ADD_FAILURE() << "no object at " << path;
        return o;
    }
    bool Active(const std::string& path) {
        Object* o = Find(path);
        return o && o->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        Object* o = Find(path);
        auto* t = o ? o->GetComponent<ui::Text>() : nullptr;
        return t ? t->text : "<no Text>";
    }
    // A real press and release on the widget, through hit testing.
    void Click(const std::string& path) {
        Object* o = Find(path);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(ui::EventSystem::For(world()).Click(*o)) << "the press reached " << path;
    }
    // Escape (the phone's back key) goes down in the next frame.
    void PressBack() {
        keys->pending.emplace_back(Key::Escape, true);
        Frames(1);
        keys->pending.emplace_back(Key::Escape, false);
        Frames(1);
    }
    int Scene() const { return scenes->activeSceneIndex(); }
    SceneController* Controller() { return SceneController::instance.Get(); }

    RecordingAdService ads;
    RecordingAnalytics analytics;
    std::vector<std::string> opened;
    SceneManager* scenes = nullptr;
    KeyFeed* keys = nullptr;

private:
    std::unique_ptr<World> m_world;
};

}  // namespace slipway::game::menutest
