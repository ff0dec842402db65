// The window's size is remembered as the player leaves it: a size they dragged it to is in the preferences
// for the next start, and a run that only opened at another size (--size) leaves the stored one alone. It
// needs a real window, so it runs on the X display it finds or on its own Xvfb, and skips without either.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/Display.hpp"
#include "engine/app/Window.hpp"
#include "engine/core/World.hpp"
#include "engine/render/GpuContext.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/store/DataDirectory.hpp"
#include "engine/store/Preferences.hpp"

extern char** environ;

using namespace slipway;

namespace {

// An X server of our own for the test's process; the display number is what Xvfb writes to -displayfd.
struct OwnXServer {
    pid_t pid = -1;
    bool Start() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return false;
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              "1600x1200x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        const int failed =
            posix_spawn(&pid, "/usr/bin/Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        char c;
        while (!failed && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (failed || number.empty()) return false;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    ~OwnXServer() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

struct WindowMemory : ::testing::Test {
    OwnXServer x;
    std::string dir;
    UserPreferences prefs;
    World world;

    void SetUp() override {
        // X only: a window SDL could not open there would quietly come up offscreen, which is never resized.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        const char* display = std::getenv("DISPLAY");
        if ((!display || !*display) && !x.Start()) GTEST_SKIP() << "no X display and no Xvfb to start";
        char tmpl[] = "/tmp/slipway-window-XXXXXX";
        dir = mkdtemp(tmpl);
        DataDirectory::SetDataDirOverride(dir);  // the gamepad mappings' folder
        std::ofstream(dir + "/preferences.json") << R"({ "windowWidth": 1000, "windowHeight": 700 })";
        Preferences::DeclareAll(prefs);
        Preferences::Load(prefs, dir + "/preferences.json");
        Preferences::For(world).Use(&prefs);
    }
    void TearDown() override {
        DataDirectory::SetDataDirOverride("");
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    // A window as the Application opens one, at the size the preferences give for this run.
    std::unique_ptr<Display> Open() {
        WindowSettings w;
        w.width = prefs.GetInt(pref::kWindowWidth);
        w.height = prefs.GetInt(pref::kWindowHeight);
        std::string error;
        auto display = Display::Open(w, error);
        if (GpuContext::Generation() != 0) test::KeepGlDriverLoaded();
        EXPECT_TRUE(display) << error;
        if (display) display->Attach(world);
        return display;
    }
    nlohmann::json Stored() const {
        std::ifstream in(dir + "/preferences.json");
        return nlohmann::json::parse(in);
    }
    // Frames until the window reports `size` (the X server answers a resize in its own time).
    bool FramesUntil(Display& display, glm::ivec2 size) {
        for (int i = 0; i < 1000; ++i) {  // up to about ten seconds on a loaded machine
            world.RunFrame(1.0f / 60.0f);
            display.EndFrame();
            if (display.GetWindow().WindowSize() == size) return true;
            SDL_Delay(5);
        }
        return false;
    }
};

}  // namespace

TEST_F(WindowMemory, ADraggedSizeIsKeptAndARunsOwnSizeIsNot) {
    // A run told its size on the command line opens at it and, left as it is, writes nothing.
    prefs.Override(pref::kWindowWidth, 800);
    prefs.Override(pref::kWindowHeight, 600);
    {
        auto display = Open();
        ASSERT_TRUE(display);
        ASSERT_TRUE(FramesUntil(*display, {800, 600}));
        display->Detach();
    }
    EXPECT_EQ(Stored()["windowWidth"], 1000);
    EXPECT_EQ(Stored()["windowHeight"], 700);

    // The player drags the window to another size: that is the one the next start opens at.
    {
        auto display = Open();
        ASSERT_TRUE(display);
        SDL_SetWindowSize(display->GetWindow().Gpu().Window(), 900, 500);
        ASSERT_TRUE(FramesUntil(*display, {900, 500}));
        display->Detach();
    }
    EXPECT_EQ(Stored()["windowWidth"], 900);
    EXPECT_EQ(Stored()["windowHeight"], 500);
    UserPreferences next;
    Preferences::DeclareAll(next);
    Preferences::Load(next, dir + "/preferences.json");
    EXPECT_EQ(next.GetInt(pref::kWindowWidth), 900);
    EXPECT_EQ(next.GetInt(pref::kWindowHeight), 500);

    // Dragged away and back within a run: the size it ends at counts.
    {
        auto display = Open();
        ASSERT_TRUE(display);
        SDL_SetWindowSize(display->GetWindow().Gpu().Window(), 1100, 640);
        ASSERT_TRUE(FramesUntil(*display, {1100, 640}));
        SDL_SetWindowSize(display->GetWindow().Gpu().Window(), 900, 500);
        ASSERT_TRUE(FramesUntil(*display, {900, 500}));
        display->Detach();
    }
    EXPECT_EQ(Stored()["windowWidth"], 900);
    EXPECT_EQ(Stored()["windowHeight"], 500);
}
