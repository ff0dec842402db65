// The bot through the whole game as a player clicks it: the real binary, headless, from the splash
// through the menus into level 1, which it completes, and on through the level-complete screen's next
// button and the briefing into level 2, where the frame budget ends the run. Checks the steps it
// logged, the stored progress and the analytics file it leaves.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "E2eSupport.hpp"
#include "engine/store/KeyValueStore.hpp"

using namespace slipway;

using e2e::Slurp;

TEST(AutoplayRun, FromTheSplashThroughLevelOneIntoLevelTwo) {
    char tmpl[] = "/tmp/slipway-autoplay-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string log = dir + "/run.log";
    // Level 1 is played in about 800 frames and reached after about 700 of menus; 1900 frames end the
    // run a few hundred frames into level 2.
    const std::string cmd = std::string(SLIPWAY_BINARY_DIR) +
                            "/slipway --headless --autoplay --frames 1900 --data-dir " + dir + " > " + log +
                            " 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string out = Slurp(log);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a run bounded by --frames ends as such runs do\n" << out;

    // Every step in order: through the real buttons; the main menu's interstitial is asked for and, on
    // the desktop, not filled, so nothing stands between the player and the menu.
    size_t at = 0;
    for (const char* step :
         {"scene 0 loaded", "autoplay: agreeing to the consent question",
          "ads: interstitial requested; no fill", "scene 1 loaded", "autoplay: main menu: play",
          "scene 2 loaded", "autoplay: level selection: start level 1", "scene 3 loaded",
          "autoplay: briefing of level 1: ok", "scene 4 loaded", "autoplay: playing level 1",
          "autoplay: level 1 completed", "autoplay: level 1 complete: next level", "scene 3 loaded",
          "autoplay: briefing of level 2: ok", "scene 4 loaded", "autoplay: playing level 2",
          "autoplay: 1900 frames run"}) {
        at = out.find(step, at);
        ASSERT_NE(at, std::string::npos) << "missing '" << step << "' in order:\n" << out;
        ++at;
    }
    EXPECT_EQ(out.find("EventSystem::Click"), std::string::npos) << "every press reached its button\n" << out;
    EXPECT_EQ(out.find("autoplay: run over"), std::string::npos) << out;
    EXPECT_EQ(out.find("autoplay: closing the ad card"), std::string::npos) << "no ad card came up\n" << out;

    auto store = KeyValueStore::Open(dir);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("isUserConsent"), 1);
    EXPECT_EQ(store->GetInt("LevelsUnlocked"), 2);
    EXPECT_EQ(store->GetInt("StarLevel1"), 3);
    EXPECT_EQ(store->GetInt("PlayerCash"), 5000);
    store.reset();

    const std::string events = Slurp(dir + "/analytics.jsonl");
    at = 0;
    for (const char* name : {"dorvane1started", "dorvane1completed", "dorvane2started"}) {
        at = events.find(std::string("\"name\": \"") + name + "\"", at);
        ASSERT_NE(at, std::string::npos) << "missing " << name << " in order:\n" << events;
    }
    EXPECT_EQ(events.find("dorvane2completed"), std::string::npos) << events;
    EXPECT_EQ(events.find("failed"), std::string::npos) << events;
    std::filesystem::remove_all(dir);
}
