// A headless run end to end inside the process: content, stored settings, scripted quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/app/Application.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/store/Prefs.hpp"

using namespace slipway;

namespace {
std::string TempDir() {
    char tmpl[] = "/tmp/slipway-app-XXXXXX";
    return mkdtemp(tmpl);
}
}  // namespace

TEST(Application, HeadlessRunLoadsTheSceneKeepsSettingsAndStopsOnScriptQuit) {
    const std::string dir = TempDir();
    const std::string script = dir + "/quit.json";
    std::ofstream(script) << R"({ "events": [ { "frame": 5, "do": "quit" } ] })";
    for (int run = 0; run < 2; ++run) {
        AppOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.script = script;
        o.frames = 1000;
        Application app(o);
        GameHooks hooks;
        ASSERT_TRUE(app.Init(hooks));
        EXPECT_EQ(app.Run(hooks), 0);
        EXPECT_LT(Time::frameCount(), 10u);  // the script ended it, not the budget
        EXPECT_EQ(SceneManager::For(app.GetWorld()).activeSceneIndex(), 0);
        Prefs::SetInt("runs", Prefs::GetInt("runs") + 1);
    }
    EXPECT_TRUE(std::filesystem::exists(dir + "/state/slipway.log"));
    // A third process-like start reads what the first two stored.
    AppOptions o;
    o.headless = true;
    o.dataDir = dir;
    o.frames = 1;
    Application app(o);
    GameHooks hooks;
    ASSERT_TRUE(app.Init(hooks));
    EXPECT_EQ(Prefs::GetInt("runs"), 2);
    std::filesystem::remove_all(dir);
}
