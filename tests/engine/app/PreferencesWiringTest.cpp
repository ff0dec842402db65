// The player's preferences in a run: read from <config dir>/preferences.json at start-up, a bad value
// falling back with its file and key named, command-line values holding for the run without being
// written, and what one run changes read back by the next.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/Application.hpp"
#include "engine/app/CommandLine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputBindings.hpp"
#include "engine/render/GpuContext.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/store/Preferences.hpp"
#include "engine/vehicles/CameraLook.hpp"

using namespace slipway;

namespace {

struct PreferencesWiring : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/slipway-prefs-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string File() const { return dir + "/config/preferences.json"; }
    void Write(const std::string& text) {
        std::filesystem::create_directories(dir + "/config");
        std::ofstream(File()) << text;
    }
    nlohmann::json Read() const {
        std::ifstream in(File());
        return nlohmann::json::parse(in);
    }
    // A headless start as `slipway --headless --data-dir DIR <args>` would make it.
    std::unique_ptr<Application> Start(std::vector<const char*> args = {}) {
        std::vector<const char*> argv = {"slipway", "--headless", "--data-dir", dir.c_str()};
        argv.insert(argv.end(), args.begin(), args.end());
        AppOptions o;
        EXPECT_TRUE(CommandLine::Parse(int(argv.size()), argv.data(), o).proceed);
        auto app = std::make_unique<Application>(o);
        EXPECT_TRUE(app->Init(GameHooks{}));
        // A picture run opened the GL driver; keep it mapped so its own allocations are not leaks at exit.
        if (GpuContext::Generation() != 0) test::KeepGlDriverLoaded();
        return app;
    }
};

}  // namespace

TEST_F(PreferencesWiring, ABadValueFallsBackNamedWithItsFileAndKeyWhileTheGoodOnesApply) {
    Write(R"({ "frameCap": 45, "shadows": "sometimes", "ambientOcclusion": 1, "cameraSensitivity": 2.0,
               "invertCameraY": true,
               "keyboardBindings": { "Horizontal+": ["L"], "Vertical+": ["Nope"] } })");
    LogCapture log;
    auto app = Start();
    const UserPreferences& p = Preferences::For(app->GetWorld()).Get();
    EXPECT_EQ(p.Path(), File());
    EXPECT_EQ(p.GetInt(pref::kFrameCap), 60) << "30 or 60 only";
    EXPECT_EQ(p.GetString(pref::kShadows), "auto");
    EXPECT_EQ(p.GetString(pref::kAmbientOcclusion), "auto");
    EXPECT_TRUE(log.Contains(File() + ":/frameCap")) << "the line names the file and the key";
    EXPECT_TRUE(log.Contains(File() + ":/shadows"));
    EXPECT_TRUE(log.Contains(File() + ":/ambientOcclusion"));
    EXPECT_TRUE(log.Contains(File() + ":/keyboardBindings/Vertical+"));
    // The good values reached the engine: the camera's feel and the input map.
    const CameraLook& look = CameraLook::For(app->GetWorld());
    EXPECT_FLOAT_EQ(look.sensitivity, 2.0f);
    EXPECT_TRUE(look.invertY);
    const BindingTable keys = InputBindings::Current(Input::Current().Map(), BindingDevice::Keyboard);
    EXPECT_EQ(keys.at("Horizontal+"), (std::vector<std::string>{"L"}));
    EXPECT_EQ(keys.at("Vertical+"), (std::vector<std::string>{"W", "Up"})) << "content/input.json's default";
}

TEST_F(PreferencesWiring, CommandLineValuesHoldForTheRunAndAreNeverWritten) {
    Write(R"({ "shadows": "on", "quality": "high", "ambientOcclusion": "on" })");
    {
        auto app = Start({"--shadows", "off", "--quality", "low", "--render-scale", "0.5", "--ssao", "off"});
        Preferences& prefs = Preferences::For(app->GetWorld());
        EXPECT_EQ(prefs.Get().GetString(pref::kShadows), "off");
        EXPECT_EQ(prefs.Get().GetString(pref::kAmbientOcclusion), "off");
        EXPECT_EQ(prefs.Get().GetString(pref::kQuality), "low");
        EXPECT_DOUBLE_EQ(prefs.Get().GetFloat(pref::kRenderScale), 0.5);
        // Any change writes the file: the run's own values are not in it.
        EXPECT_TRUE(prefs.Set(pref::kCameraSensitivity, 1.5));
        const auto j = Read();
        EXPECT_EQ(j["shadows"], "on");
        EXPECT_EQ(j["quality"], "high");
        EXPECT_EQ(j["ambientOcclusion"], "on");
        EXPECT_EQ(j["renderScale"], 1.0);
        EXPECT_EQ(j["cameraSensitivity"], 1.5);
        // A picture run's frame size is the command line's, never remembered as the window's.
        EXPECT_EQ(j["windowWidth"], 1280);
    }
    auto next = Start();
    EXPECT_EQ(Preferences::For(next->GetWorld()).Get().GetString(pref::kShadows), "on");
}

TEST_F(PreferencesWiring, WhatOneRunChangesTheNextRunReads) {
    {
        auto app = Start();
        Preferences& prefs = Preferences::For(app->GetWorld());
        prefs.Set(pref::kFrameCap, 30);
        prefs.Set(pref::kInvertCameraX, true);
        BindingTable table = InputBindings::Current(Input::Current().Map(), BindingDevice::Keyboard);
        InputBindings::Bind(table, "Jump", "B");
        prefs.Get().SetBindings(
            pref::kKeyboardBindings,
            InputBindings::Differences(
                table, InputBindings::Current(InputMap::Load(SLIPWAY_CONTENT_DIR "/input.json"),
                                              BindingDevice::Keyboard)));
        prefs.Save();
        prefs.Changed(pref::kKeyboardBindings);
        EXPECT_EQ(InputBindings::Current(Input::Current().Map(), BindingDevice::Keyboard).at("Jump"),
                  (std::vector<std::string>{"B"}))
            << "applied at once";
    }
    auto app = Start();
    const UserPreferences& p = Preferences::For(app->GetWorld()).Get();
    EXPECT_EQ(p.GetInt(pref::kFrameCap), 30);
    EXPECT_TRUE(CameraLook::For(app->GetWorld()).invertX);
    EXPECT_EQ(InputBindings::Current(Input::Current().Map(), BindingDevice::Keyboard).at("Jump"),
              (std::vector<std::string>{"B"}));
    EXPECT_EQ(p.GetBindings(pref::kKeyboardBindings).size(), 1u) << "only the changed action is kept";
}

TEST_F(PreferencesWiring, ShadowsChangeAtOnceInAPictureRun) {
    auto app = Start({"--screenshot", (dir + "/shot.png").c_str(), "--size", "320x240"});
    auto& render = render::RenderSystem::For(app->GetWorld());
    Preferences& prefs = Preferences::For(app->GetWorld());
    EXPECT_TRUE(render.shadowsAllowed) << "auto draws them";
    EXPECT_TRUE(prefs.Set(pref::kShadows, std::string("off")));
    EXPECT_FALSE(render.shadowsAllowed);
    EXPECT_TRUE(prefs.Set(pref::kShadows, std::string("auto")));
    EXPECT_TRUE(render.shadowsAllowed);
}

TEST_F(PreferencesWiring, AmbientOcclusionChangesAtOnceAndAutoMeansThePresets) {
    LogCapture log;
    auto app = Start({"--screenshot", (dir + "/shot.png").c_str(), "--size", "320x240", "--quality", "low"});
    Preferences& prefs = Preferences::For(app->GetWorld());
    EXPECT_TRUE(log.Contains("ambient occlusion off")) << "the low preset has none";
    EXPECT_TRUE(prefs.Set(pref::kAmbientOcclusion, std::string("on")));
    EXPECT_TRUE(log.Contains("render: ambient occlusion on"));
    EXPECT_TRUE(prefs.Set(pref::kAmbientOcclusion, std::string("auto")));
    EXPECT_TRUE(log.Contains("render: ambient occlusion off"));
}
