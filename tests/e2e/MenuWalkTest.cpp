// The whole way from launch to play and back, as a player clicks it: the real binary, headless, driven by
// a script of clicks on the real buttons. Checks the scenes it went through, the stored settings and the
// analytics file it leaves.
#include <gtest/gtest.h>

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

TEST(MenuWalk, SplashToGameplayPauseResumeHomeLeavesTheExpectedSettingsAndEvents) {
    char tmpl[] = "/tmp/slipway-walk-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string log = dir + "/run.log";
    const std::string cmd = std::string(SLIPWAY_BINARY_DIR) +
                            "/slipway --headless --frames 3000 --data-dir " + dir + " --ads cards --script " +
                            SLIPWAY_TEST_DATA_DIR + "/menu_walk.json > " + log + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(log);
    const std::string out = Slurp(log);

    // Every scene in order, and home again at the end.
    size_t at = 0;
    for (const char* scene : {"scene 0 loaded", "scene 1 loaded", "scene 2 loaded", "scene 3 loaded",
                              "scene 4 loaded", "scene 1 loaded"}) {
        at = out.find(scene, at);
        ASSERT_NE(at, std::string::npos) << "missing '" << scene << "' in order:\n" << out;
        ++at;
    }
    EXPECT_NE(out.find("run ended after"), std::string::npos);
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;  // every click found its button

    auto store = KeyValueStore::Open(dir);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("isUserConsent"), 1);
    EXPECT_EQ(store->GetInt("UserConsent"), 1);
    EXPECT_EQ(store->GetInt("LevelsUnlocked"), 1);
    EXPECT_FLOAT_EQ(store->GetFloat("SoundVolume"), 1.0f);
    EXPECT_FLOAT_EQ(store->GetFloat("MusicVolume"), 1.0f);
    EXPECT_FALSE(store->HasKey("PlayerCash"));  // nothing was completed
    store.reset();

    const std::string events = Slurp(dir + "/analytics.jsonl");
    EXPECT_NE(events.find("\"name\": \"dorvane1started\""), std::string::npos) << events;
    EXPECT_EQ(events.find("completed"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(MenuWalk, TheKeyboardAloneGoesFromTheSplashIntoLevelOnePausesResumesAndGoesHome) {
    char tmpl[] = "/tmp/slipway-keys-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string log = dir + "/run.log";
    const std::string cmd = std::string(SLIPWAY_BINARY_DIR) +
                            "/slipway --headless --frames 3000 --data-dir " + dir + " --script " +
                            SLIPWAY_TEST_DATA_DIR + "/keyboard_walk.json > " + log + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(log);
    const std::string out = Slurp(log);

    size_t at = 0;
    for (const char* step :
         {"scene 0 loaded", "ads: initialised (consent true)", "scene 1 loaded", "scene 2 loaded",
          "scene 3 loaded", "scene 4 loaded", "Resume", "scene 1 loaded", "run ended after"}) {
        at = out.find(step, at);
        ASSERT_NE(at, std::string::npos) << "missing '" << step << "' in order:\n" << out;
        ++at;
    }
    EXPECT_EQ(out.find("refused"), std::string::npos) << out;
    EXPECT_EQ(out.find("EventSystem::Submit"), std::string::npos) << "every key pressed a shown control\n"
                                                                  << out;

    auto store = KeyValueStore::Open(dir);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("UserConsent"), 1);
    store.reset();
    const std::string events = Slurp(dir + "/analytics.jsonl");
    EXPECT_NE(events.find("\"name\": \"dorvane1started\""), std::string::npos) << events;
    std::filesystem::remove_all(dir);
}
