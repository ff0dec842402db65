// Content paths are judged by where they lead on disk: a link out of the content folder, a device, a
// FIFO or a folder in a file's place is refused at once, by the game's reads and by --validate alike.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/ContentValidator.hpp"
#include "engine/scene/SceneDocument.hpp"
#include "tests/support/ScopedEngineContext.hpp"

using namespace slipway;
namespace fs = std::filesystem;

namespace {
struct ContentConfinement : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // the content root is the test's
    void SetUp() override {
        char tmpl[] = "/tmp/slipway-confine-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        base = tmpl;
        root = base / "content";
        fs::create_directories(root / "prefabs");
        fs::create_directories(base / "outside");
        std::ofstream(base / "outside" / "secret.json") << R"({ "root": { "name": "Secret" } })";
        std::ofstream(root / "prefabs" / "good.json") << R"({ "root": { "name": "Good" } })";
        std::ofstream(root / "build.json") << R"({ "scenes": [] })";
        fs::create_symlink(root / "prefabs" / "good.json", root / "prefabs" / "alias.json");
        fs::create_symlink(base / "outside" / "secret.json", root / "prefabs" / "escape.json");
        fs::create_symlink("/dev/zero", root / "prefabs" / "zero.json");
        ASSERT_EQ(mkfifo((root / "prefabs" / "fifo.json").c_str(), 0600), 0);
        fs::create_symlink(base / "outside", root / "linked");
        Content::SetRoot(root.string());
    }
    void TearDown() override { fs::remove_all(base); }
    fs::path base, root;
};
}  // namespace

TEST_F(ContentConfinement, OnlyRegularFilesInsideTheFolderAreRead) {
    struct Case {
        const char* path;
        bool readable;
        const char* why;  // in the log line when refused
    } cases[] = {
        {"prefabs/good.json", true, ""},
        {"prefabs/alias.json", true, ""},  // a link that stays inside is fine
        {"prefabs/escape.json", false, "leads out of the content folder"},
        {"linked/secret.json", false, "leads out of the content folder"},
        {"prefabs/zero.json", false, "leads out of the content folder"},  // /dev is outside too
        {"prefabs/fifo.json", false, "is a FIFO, not a regular file"},
        {"prefabs", false, "is a directory, not a regular file"},
        {"../outside/secret.json", false, "leaves the content folder"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Content::ReadText(c.path).has_value(), c.readable) << c.path;
        EXPECT_EQ(Content::Exists(c.path), c.readable) << c.path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.path;
        if (!c.readable) {
            EXPECT_TRUE(log.Contains(c.why)) << c.path;
        }
    }
}

// Folders are resolved once and remembered; a folder that did not exist yet is not, so a link made in
// its place later is still judged by where it leads.
TEST_F(ContentConfinement, AFolderMadeLaterIsJudgedWhenItAppears) {
    EXPECT_TRUE(Content::Resolve("later/secret.json").has_value())
        << "a missing file resolves, to fail as missing";
    EXPECT_TRUE(Content::Resolve("prefabs/good.json").has_value());
    fs::create_symlink(base / "outside", root / "later");
    LogCapture log;
    EXPECT_FALSE(Content::Resolve("later/secret.json").has_value());
    EXPECT_TRUE(log.Contains("leads out of the content folder"));
    EXPECT_TRUE(Content::Resolve("prefabs/good.json").has_value());
}

TEST_F(ContentConfinement, ValidateRefusesWhatTheGameRefuses) {
    LoadReport report;
    report.logErrors = false;
    ContentValidator::ValidateAll(report);
    std::string all;
    for (const LoadError& e : report.Errors()) all += e.ToString() + "\n";
    for (const char* refused : {"prefabs/escape.json", "prefabs/zero.json", "prefabs/fifo.json"})
        EXPECT_NE(all.find(refused), std::string::npos) << refused << "\n" << all;
    for (const char* fine : {"prefabs/good.json", "prefabs/alias.json"})
        EXPECT_EQ(all.find(fine), std::string::npos) << fine << "\n" << all;
    // And the game, loading the same file, refuses it the same way.
    LoadReport game;
    game.logErrors = false;
    EXPECT_FALSE(SceneDocument::Load("prefabs/escape.json", game));
}
