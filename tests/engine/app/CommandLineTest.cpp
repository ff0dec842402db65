// The command line: accepted options, and the exit code 2 with a message for everything else.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/CommandLine.hpp"
#include "engine/app/Display.hpp"

using namespace slipway;

namespace {
// Takes the arguments by value so that it can put a program name in front, where argv[0] belongs;
// tests then list only real options. The parsed values go to out, and the outcome says whether to
// go on.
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

TEST(CommandLine, TakesTheGamesOwnOptions) {
    struct Extra {
        bool flag = false;
        std::string text = "a";
        std::string pace;
        bool paceGiven = false;
        int number = 0;
    };
    const auto extend = [](Extra& e) {
        return [&e](CommandLineOptions& line) {
            line.Flag("--flag", e.flag, "a switch");
            line.Text("--text", e.text, "a or b").OneOf({"a", "b"});
            line.Text("--pace", e.pace, "with or without a value")
                .ValueOptional()
                .OneOf({"", "slow"})
                .Given(e.paceGiven);
            line.Integer("--number", e.number, "1 to 9").Within(1, 9);
        };
    };
    const struct {
        std::vector<const char*> args;
        int exitCode;  // -1: the run goes on
        bool flag;
        const char* text;
        bool paceGiven;
        int number;
    } cases[] = {
        {{}, -1, false, "a", false, 0},
        {{"--flag", "--text", "b", "--number", "9"}, -1, true, "b", false, 9},
        {{"--pace"}, -1, false, "a", true, 0},
        {{"--pace", "slow", "--headless"}, -1, false, "a", true, 0},
        {{"--text", "c"}, 2, false, "a", false, 0},
        {{"--number", "10"}, 2, false, "a", false, 0},
        {{"--number", "two"}, 2, false, "a", false, 0},
        {{"--pace", "fast"}, 2, false, "a", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        Extra e;
        AppOptions o;
        std::vector<const char*> args = c.args;
        args.insert(args.begin(), "slipway");
        testing::internal::CaptureStderr();
        const ParseOutcome r = CommandLine::Parse(int(args.size()), args.data(), o, extend(e));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.proceed, c.exitCode < 0);
        if (c.exitCode >= 0) {
            EXPECT_EQ(r.exitCode, c.exitCode);
            EXPECT_NE(err.find("slipway: --"), std::string::npos) << err;
            continue;
        }
        EXPECT_EQ(e.flag, c.flag);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.paceGiven, c.paceGiven);
        EXPECT_EQ(e.number, c.number);
    }
    // --help lists them after the engine's own, in the order they were added, with their choices.
    Extra e;
    AppOptions o;
    std::vector<const char*> args = {"slipway", "--help"};
    testing::internal::CaptureStdout();
    CommandLine::Parse(int(args.size()), args.data(), o, extend(e));
    const std::string help = testing::internal::GetCapturedStdout();
    const size_t flag = help.find("--flag"), text = help.find("--text TEXT:{a,b}"),
                 number = help.find("--number INT:INT in [1 - 9]");
    ASSERT_NE(number, std::string::npos) << help;
    EXPECT_LT(help.find("--render-scale"), flag);
    EXPECT_LT(flag, text);
    EXPECT_LT(text, number);
}
