#pragma once
// Shared set-up of the screen manager and HUD tests: a fresh world and clock, every component
// registered, the real content folder, recording advertising and analytics services, scenes built from
// inline JSON, and frames stepped on game time.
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
#include "engine/scene/Content.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/services/RecordingAdService.hpp"
#include "engine/services/RecordingAnalytics.hpp"
#include "engine/services/ServicesSystem.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/GameComponents.hpp"
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::game::test {

inline void RegisterEverything() {
    RegisterEngineComponents();
    RegisterUiComponents();
    RegisterAnimComponents();
    RegisterGameComponents();
}

struct UiTest : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        RegisterEverything();
        Content::SetRoot(SLIPWAY_CONTENT_DIR);
        Ads::Use(&ads);
        Analytics::Use(&analytics);
        ServicesSystem::For(world);  // delivers the analytics dependency answer
    }
    void TearDown() override {
        Ads::Use(nullptr);
        Analytics::Use(nullptr);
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
    // The events the analytics service received, in order.
    const std::vector<std::string>& Events() const { return analytics.events; }

    RecordingAdService ads;
    RecordingAnalytics analytics;
    World world;
};

}  // namespace slipway::game::test
