// A steady gameplay frame allocates nothing while it is drawn: the whole run of the game as a headless
// picture run makes it (the real Application, SDL's offscreen frame, the GL renderer on a software
// rasteriser where there is no GPU), level 1 of the gameplay scene with the roof crane travelling to and
// fro, its HUD, the hook view's inset, the drop line and contact shadows, particles and the sun's shadows
// on. The counted frames repeat a motion the warm-up already made, so nothing in them is seen for the first
// time (a texture decoded when first drawn, a state the GL driver compiles once). The count covers each frame
// as the run loop makes it: the world's frame, the audio clock, the settings store and the display's end
// of frame. Each quality preset draws through different passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/GpuContext.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "game/GameComponents.hpp"
#include "game/bot/BotSystem.hpp"
#include "game/levels/GameController.hpp"
#include "game/levels/LevelsController.hpp"
#include "tests/support/AllocationCounter.hpp"

using namespace slipway;
using namespace slipway::game;

namespace {

constexpr long long kSettle = 60;  // the level opens and its first task starts
constexpr long long kCycle = 60;   // the crane goes one way for half of it and comes back in the other
// Working lists, glyphs and particles at full size, and every picture of the parking glow's flipbook
// (a second each) drawn once.
constexpr long long kWarmUp = 4 * kCycle;
constexpr long long kCounted = kCycle;

class SteadyDrawnGameplayFrame : public ::testing::TestWithParam<const char*> {};

TEST_P(SteadyDrawnGameplayFrame, DrivingTheRoofCraneAllocatesNothing) {
    char pattern[] = "/tmp/slipway-drawn-frame-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    AppOptions o;
    o.headless = true;
    o.scene = 4;
    o.frames = kSettle + kWarmUp + kCounted + 1;
    o.width = 640;
    o.height = 360;
    o.pictures = true;
    o.shadows = AppOptions::Shadows::On;
    o.shadowsGiven = true;
    o.quality = GetParam();
    o.qualityGiven = true;
    o.dataDir = dir;
    o.logLevel = LogLevel::Error;

    GameHooks hooks;
    hooks.registerComponents = [] { RegisterGameComponents(); };
    // Straight into level 1 with no bot at the controls: the crane is driven through its virtual axes, as
    // the HUD's sliders do, so the bot's own bookkeeping is not counted.
    hooks.onWorldReady = [](World& world, const AppOptions&) { BotSystem::For(world).level = 1; };
    std::unique_ptr<test::AllocationWindow> window;
    long allocations = -1;
    bool taskRunning = false;
    std::uint32_t drawCalls = 0;
    hooks.checkExit = [&](World& world) -> std::optional<int> {
        const long long frame = Time::frameCount();
        if (frame == kSettle) {
            const LevelsController* levels =
                GameController::instance ? GameController::instance->m_levelController.Get() : nullptr;
            taskRunning = levels && levels->getCurrentTask();
        }
        if (frame >= kSettle && (frame - kSettle) % (kCycle / 2) == 0) {
            // The crane travels and its trolley runs: every frame moves bodies, colliders, the hook
            // view's camera, the drop line and the HUD's sliders.
            const float way = (frame - kSettle) % kCycle == 0 ? 1.0f : -1.0f;
            Input::SetVirtualAxis("CraneTravel", 0.6f * way, InputState::kBotWriter);
            Input::SetVirtualAxis("CraneTrolley", -0.4f * way, InputState::kBotWriter);
        }
        // Opened after a frame's world part, closed after another's: the frames in between are whole.
        if (frame == kSettle + kWarmUp) window = std::make_unique<test::AllocationWindow>();
        if (frame == kSettle + kWarmUp + kCounted && window) {
            window->Close();
            allocations = window->Count();
            drawCalls = render::RenderSystem::For(world).Stats().drawCalls;
            Input::ClearVirtualAxis("CraneTravel", InputState::kBotWriter);
            Input::ClearVirtualAxis("CraneTrolley", InputState::kBotWriter);
        }
        return std::nullopt;
    };
    {
        Application app(o);
        ASSERT_TRUE(app.Init(hooks));
        if (GpuContext::Generation() == 0) {
            std::filesystem::remove_all(dir);
            GTEST_SKIP() << "no offscreen OpenGL context on this machine";
        }
        slipway::test::KeepGlDriverLoaded();
        EXPECT_EQ(app.Run(hooks), 0);
    }
    std::filesystem::remove_all(dir);
    EXPECT_TRUE(taskRunning) << "level 1 did not start its first task";
    EXPECT_GT(drawCalls, 0u) << "the frames were not drawn";
    EXPECT_EQ(allocations, 0) << "allocations in " << kCounted << " steady drawn frames";
}

INSTANTIATE_TEST_SUITE_P(Quality, SteadyDrawnGameplayFrame, ::testing::Values("low", "high"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
