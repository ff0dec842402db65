// The command line: accepted options, and the exit code 2 with a message for everything else.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/CommandLine.hpp"
#include "engine/app/Display.hpp"

using namespace slipway;

namespace {
ParseOutcome ParseArgs(std::vector<const char*> args, AppOptions& out) {
    args.insert(args.begin(), "slipway");
    return CommandLine::Parse(int(args.size()), args.data(), out);
}
}  // namespace

TEST(CommandLine, ReadsTheRunOptions) {
    AppOptions o;
    auto r = ParseArgs({"--headless", "--frames", "120", "--dt", "0.02", "--scene", "4", "--data-dir",
                        "/tmp/x", "--log-level", "error", "--size", "800x600"},
                       o);
    EXPECT_TRUE(r.proceed);
    EXPECT_TRUE(o.headless);
    ASSERT_TRUE(o.frames);
    EXPECT_EQ(*o.frames, 120);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.scene, 4);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.logLevel, LogLevel::Error);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
}

TEST(CommandLine, ReadsTheWindowOptions) {
    const struct {
        std::vector<const char*> args;
        bool fullscreen;
        AppOptions::Shadows shadows;
        const char* quality;
        float renderScale;  // 0: not given
    } cases[] = {
        {{}, false, AppOptions::Shadows::Auto, "", 0.0f},
        {{"--fullscreen", "--shadows", "on", "--quality", "high"},
         true,
         AppOptions::Shadows::On,
         "high",
         0.0f},
        {{"--fullscreen", "--windowed", "--shadows", "off", "--quality", "auto", "--render-scale", "0.75"},
         false,
         AppOptions::Shadows::Off,
         "",
         0.75f},
        {{"--quality", "low", "--render-scale", "0.5"}, false, AppOptions::Shadows::Auto, "low", 0.5f},
    };
    for (const auto& c : cases) {
        AppOptions o;
        EXPECT_TRUE(ParseArgs(c.args, o).proceed);
        EXPECT_EQ(o.fullscreen, c.fullscreen);
        EXPECT_EQ(o.shadows, c.shadows);
        EXPECT_EQ(o.quality, c.quality);
        EXPECT_EQ(o.renderScale.value_or(0.0f), c.renderScale);
    }
    // The presets: auto is low on a software rasteriser and high with a GPU; shadows stay on in each.
    const RendererSettings soft = Display::ChooseSettings({}, true);
    EXPECT_EQ(soft.shadowTaps, 1);
    EXPECT_EQ(soft.maxTextureSize, 512);
    EXPECT_FALSE(soft.fxaa) << "no full-frame post pass on a software rasteriser's low preset";
    const RendererSettings gpu = Display::ChooseSettings({}, false);
    EXPECT_EQ(gpu.msaaSamples, 4);
    EXPECT_TRUE(gpu.bloom);
    DisplayOptions scaled;
    scaled.quality = RenderQuality::Medium;
    scaled.renderScale = 0.6f;
    const RendererSettings medium = Display::ChooseSettings(scaled, true);
    EXPECT_TRUE(medium.fxaa && medium.bloom);
    EXPECT_FLOAT_EQ(medium.renderScale, 0.6f);
}

TEST(CommandLine, RefusesBadInputWithExitCodeTwo) {
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},
        {"--frames", "abc"},
        {"--frames", "-3"},
        {"--dt", "0"},
        {"--dt", "banana"},
        {"--scene", "-1"},
        {"--log-level", "loud"},
        {"--size", "800"},
        {"--size", "10x10"},
        {"--script", "/no/such/file.json"},
        {"stray"},
        {"--shadows", "some"},
        {"--quality", "ultra"},
        {"--render-scale", "0.2"},
        {"--render-scale", "2"},
        {"--dt", "nan"},
        {"--dt", "inf"},
        {"--dt", "-nan"},
        {"--data-dir", ""},
    };
    for (const auto& args : bad) {
        AppOptions o;
        testing::internal::CaptureStderr();
        auto r = ParseArgs(args, o);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(r.proceed) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(err.find("slipway"), std::string::npos) << args[0];
    }
    AppOptions o;
    testing::internal::CaptureStdout();
    auto help = ParseArgs({"--help"}, o);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--headless"), std::string::npos);
    EXPECT_FALSE(help.proceed);
    EXPECT_EQ(help.exitCode, 0);
}
