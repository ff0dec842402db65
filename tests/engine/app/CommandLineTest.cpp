// The command line: accepted options, and the exit code 2 with a message for everything else.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/CommandLine.hpp"

using namespace slipway;

namespace {
ParseOutcome ParseArgs(std::vector<const char*> args, AppOptions& out) {
    args.insert(args.begin(), "slipway");
    return CommandLine::Parse(int(args.size()), args.data(), out);
}
}  // namespace

TEST(CommandLine, ReadsTheRunOptions) {
    AppOptions o;
    auto r = ParseArgs({"--headless", "--frames", "120", "--dt", "0.02", "--scene", "4", "--data-dir", "/tmp/x",
                        "--log-level", "error", "--size", "800x600"},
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
    } cases[] = {
        {{}, false, AppOptions::Shadows::Auto},
        {{"--fullscreen", "--shadows", "on"}, true, AppOptions::Shadows::On},
        {{"--fullscreen", "--windowed", "--shadows", "off"}, false, AppOptions::Shadows::Off},
    };
    for (const auto& c : cases) {
        AppOptions o;
        EXPECT_TRUE(ParseArgs(c.args, o).proceed);
        EXPECT_EQ(o.fullscreen, c.fullscreen);
        EXPECT_EQ(o.shadows, c.shadows);
    }
}

TEST(CommandLine, RefusesBadInputWithExitCodeTwo) {
    const std::vector<std::vector<const char*>> bad = {
        {"--bogus"},           {"--frames", "abc"},      {"--frames", "-3"},      {"--dt", "0"},
        {"--dt", "banana"},    {"--scene", "-1"},        {"--log-level", "loud"}, {"--size", "800"},
        {"--size", "10x10"},   {"--script", "/no/such/file.json"},                {"stray"},
        {"--shadows", "some"}, {"--dt", "nan"},        {"--dt", "inf"},         {"--dt", "-nan"},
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
