#pragma once
// Shared set-up of the screen manager and HUD tests: a fresh world and clock, every component
// registered, scenes built from inline JSON, frames stepped on game time, and stand-ins that record
// what the screen manager asks of the sound and analytics components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimComponents.hpp"
#include "engine/app/Application.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/routines/Behaviour.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/GameComponents.hpp"

namespace slipway::game::test {

// What the jingle and analytics steps reached, in order ("LogEvent:dorvane3completed").
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

struct RecordingAnalytics : Behaviour {
    void LogEvent(const std::string& info) { Calls().push_back("LogEvent:" + info); }
    static void Reflect(ComponentBuilder<RecordingAnalytics>& b) { SLIPWAY_METHOD(b, LogEvent); }
};

struct RecordingJingles : Behaviour {
    void SetLevelFailSound() { Calls().push_back("SetLevelFailSound"); }
    void SetTimesUpSound() { Calls().push_back("SetTimesUpSound"); }
    void SetLevelCompleteSound() { Calls().push_back("SetLevelCompleteSound"); }
    static void Reflect(ComponentBuilder<RecordingJingles>& b) {
        SLIPWAY_METHOD(b, SetLevelFailSound);
        SLIPWAY_METHOD(b, SetTimesUpSound);
        SLIPWAY_METHOD(b, SetLevelCompleteSound);
    }
};

inline void RegisterEverything() {
    RegisterEngineComponents();
    RegisterUiComponents();
    RegisterAnimComponents();
    RegisterGameComponents();
    // Stand in for the game's analytics and sound components under their names until they exist.
    if (!ComponentRegistry::Find("AnalyticsInitialization"))
        ComponentRegistry::Register<RecordingAnalytics>("AnalyticsInitialization");
    if (!ComponentRegistry::Find("GamePlaySoundManager"))
        ComponentRegistry::Register<RecordingJingles>("GamePlaySoundManager");
}

struct UiTest : ::testing::Test {
    void SetUp() override {
        RegisterEverything();
        Time::Reset();
        Input::Reset();
        Prefs::DeleteAll();
        Calls().clear();
        Ads::Use(&ads);
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        Ads::Use(nullptr);
    }

    // Builds the scene and reports the first load error, if any.
    void Load(const std::string& json) {
        LoadReport report;
        SceneLoader::LoadFromString(world, json, "test.json", report);
        ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
    }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }
    // Steps frames until `seconds` of game time have passed since now.
    void Seconds(float seconds) {
        const float until = Time::time() + seconds;
        while (Time::time() + 1e-4f < until) world.RunFrame(kDt);
    }
    Object& Find(const std::string& path) {
        Object* o = world.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    static constexpr float kDt = 0.02f;
    RecordingAdService ads;
    World world;
};

}  // namespace slipway::game::test
