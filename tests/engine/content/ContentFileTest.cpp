// Files of outside bytes: only regular files are read, never blocking, never past a cap.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/ContentFile.hpp"

namespace slipway {
namespace {
namespace fs = std::filesystem;

class ContentFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/slipway-contentfile-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    fs::path dir;
};

TEST_F(ContentFileTest, RefusesWhatIsNotARegularFileWithoutBlocking) {
    const std::string fifo = (dir / "settings.db").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_directory(dir / "folder.json");
    struct Case {
        std::string path;
        const char* fragment;
    } cases[] = {
        {fifo, "is a FIFO, not a regular file"},
        {(dir / "zero.json").string(), "is a character device, not a regular file"},
        {(dir / "folder.json").string(), "is a directory, not a regular file"},
        {(dir / "missing.json").string(), "cannot be opened"},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        std::string out, error;
        EXPECT_FALSE(ContentFile::Read(c.path, ContentFile::kMaxJsonBytes, out, error)) << c.path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.path;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
        EXPECT_FALSE(ContentFile::IsRegular(c.path));
    }
}

TEST_F(ContentFileTest, ReadsUpToTheCapAndNotBeyond) {
    const std::string exact = Write("exact.json", std::string(1000, 'a'));
    const std::string over = Write("over.json", std::string(1001, 'a'));
    fs::create_symlink(dir / "exact.json", dir / "link.json");  // a link to a regular file is fine
    std::string out, error;
    EXPECT_TRUE(ContentFile::Read(exact, 1000, out, error)) << error;
    EXPECT_EQ(out.size(), 1000u);
    EXPECT_TRUE(ContentFile::Read((dir / "link.json").string(), 1000, out, error)) << error;
    EXPECT_FALSE(ContentFile::Read(over, 1000, out, error));
    EXPECT_NE(error.find("more than the 1000 bytes allowed"), std::string::npos) << error;
    EXPECT_TRUE(ContentFile::Read(Write("empty.json", ""), 10, out, error));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace slipway
