// The player's preferences file: declared keys with defaults and ranges, bad values named and replaced,
// run-only overrides that are never written, and writes that never leave a half-written file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/store/UserPreferences.hpp"
#include "tests/engine/store/StoreTestSupport.hpp"

namespace slipway {
namespace {
using storetest::TempDir;

void Declare(UserPreferences& p) {
    p.DeclareString("quality", "auto", {"auto", "low", "medium", "high"});
    p.DeclareFloat("renderScale", 1.0, 0.5, 1.0);
    p.DeclareBool("fullscreen", false);
    p.DeclareInt("frameCap", 60, 30, 60);
    p.DeclareBindings("keys");
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

TEST(UserPreferences, ChoicesRoundTripAndUnknownKeysAreKept) {
    TempDir dir;
    const std::string path = dir.File("preferences.json");
    WriteFile(path, R"({ "fromANewerGame": {"x": [1, 2]} })");
    {
        UserPreferences p;
        Declare(p);
        ASSERT_TRUE(p.Load(path));
        EXPECT_EQ(p.GetString("quality"), "auto");
        EXPECT_TRUE(p.Set("quality", std::string("low")));
        EXPECT_FALSE(p.Set("quality", std::string("low"))) << "no change";
        p.Set("renderScale", 0.2);  // clamped into its range
        p.Set("fullscreen", true);
        p.SetBindings("keys", {{"CraneHoist", {"W", "Up"}}});
        ASSERT_TRUE(p.Save());
    }
    UserPreferences q;
    Declare(q);
    ASSERT_TRUE(q.Load(path));
    EXPECT_EQ(q.GetString("quality"), "low");
    EXPECT_DOUBLE_EQ(q.GetFloat("renderScale"), 0.5);
    EXPECT_TRUE(q.GetBool("fullscreen"));
    EXPECT_EQ(q.GetBindings("keys").at("CraneHoist"), (std::vector<std::string>{"W", "Up"}));
    EXPECT_TRUE(q.Errors().empty());
    q.Save();
    EXPECT_NE(ReadFile(path).find("fromANewerGame"), std::string::npos);
}

TEST(UserPreferences, ABadValueIsNamedWithFileAndKeyAndOnlyItFallsBack) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"quality": "ultra", "fullscreen": true})", "/quality: expected one of \"auto\" \"low\""},
        {R"({"renderScale": 7, "fullscreen": true})", "/renderScale: expected a number from 0.5 to 1"},
        {R"({"frameCap": 45.5, "fullscreen": true})", "/frameCap: expected a whole number from 30 to 60"},
        {R"({"fullscreen": true, "keys": {"CraneHoist": "W"}})", "/keys: expected an object of action"},
        // Read by the content reader: one number out of range costs its key, not the file.
        {R"({"renderScale": 1e400, "fullscreen": true})",
         "/renderScale: expected a number a double can hold"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.File("preferences.json");
        WriteFile(path, c.json);
        UserPreferences p;
        Declare(p);
        EXPECT_TRUE(p.Load(path)) << c.json;
        ASSERT_EQ(p.Errors().size(), 1u) << c.json;
        EXPECT_NE(p.Errors()[0].find(path + ":" + std::string(c.error)), std::string::npos) << p.Errors()[0];
        EXPECT_TRUE(p.GetBool("fullscreen")) << "the good values stay: " << c.json;
        EXPECT_EQ(p.GetString("quality"), "auto");
        EXPECT_DOUBLE_EQ(p.GetFloat("renderScale"), 1.0);
        EXPECT_EQ(p.GetInt("frameCap"), 60);
    }
    TempDir dir;
    const std::string path = dir.File("preferences.json");
    WriteFile(path, "{ not json");
    UserPreferences p;
    Declare(p);
    EXPECT_FALSE(p.Load(path));
    EXPECT_EQ(p.GetString("quality"), "auto");
}

TEST(UserPreferences, ARunOnlyValueIsReadButNeverWritten) {
    TempDir dir;
    const std::string path = dir.File("preferences.json");
    UserPreferences p;
    Declare(p);
    p.Load(path);
    p.Set("quality", std::string("high"));
    p.Override("quality", std::string("low"));  // e.g. --quality low
    EXPECT_EQ(p.GetString("quality"), "low");
    p.Save();
    EXPECT_NE(ReadFile(path).find("\"high\""), std::string::npos);
    EXPECT_EQ(ReadFile(path).find("\"low\""), std::string::npos);
}

// A writer killed at any point leaves either the old file or the new one, never a mix: a leftover
// temporary file is ignored and the next save replaces it.
TEST(UserPreferences, AWriterKilledMidWayLeavesThePreviousFileWhole) {
    TempDir dir;
    const std::string path = dir.File("preferences.json");
    {
        UserPreferences p;
        Declare(p);
        p.Load(path);
        p.Set("quality", std::string("medium"));
        ASSERT_TRUE(p.Save());
    }
    const std::string before = ReadFile(path);
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The child says when its first save is done, so a slow start (a loaded machine, a sanitizer)
        // cannot end every attempt before anything was written; the kill then lands mid-way in a later save.
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(started[0]);
            UserPreferences p;
            Declare(p);
            p.Load(path);
            for (int i = 0;; ++i) {
                p.Set("frameCap", 30 + i % 31);
                p.SetBindings("keys", {{"A", std::vector<std::string>(size_t(200 + i % 50), "Key")}});
                p.Save();
                if (i == 0) {
                    const char one = 1;
                    (void)!write(started[1], &one, 1);
                    close(started[1]);
                }
            }
        }
        close(started[1]);
        char one = 0;
        ASSERT_EQ(read(started[0], &one, 1), 1) << "attempt " << attempt << ": the writer died before saving";
        close(started[0]);
        usleep(useconds_t(attempt * 300));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        UserPreferences q;
        Declare(q);
        ASSERT_TRUE(q.Load(path)) << "attempt " << attempt;
        EXPECT_TRUE(q.Errors().empty()) << "attempt " << attempt;
        EXPECT_EQ(q.GetString("quality"), "medium");
    }
    EXPECT_NE(before, ReadFile(path)) << "the children did write";
}

}  // namespace
}  // namespace slipway
