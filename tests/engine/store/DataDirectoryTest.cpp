// DataDirectory: XDG locations, the --data-dir override, and creating directories on demand.
#include "engine/store/DataDirectory.hpp"

#include "StoreTestSupport.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

namespace slipway {
namespace {

using storetest::TempDir;

// Sets or unsets an environment variable for the test and restores it afterwards.
class ScopedEnv {
public:
    // A null value removes the variable. The old value is copied into m_old first, because the
    // pointer from getenv may no longer be valid once the environment changes.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // An empty m_old means the variable did not exist before, so it is removed again rather than
    // set to something.
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    // A copy would restore the variable a second time, possibly in the middle of a test.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override { DataDirectory::SetDataDirOverride(""); }
    // The override is static and would carry over into the next test. TearDown runs before m_tmp
    // is destroyed, so the override is gone before the directory it may point into.
    void TearDown() override { DataDirectory::SetDataDirOverride(""); }

    TempDir m_tmp;
};

bool IsDir(const std::string& path) {
    return std::filesystem::is_directory(path);
}

TEST_F(DataDirectoryTest, XdgVariablesChooseTheDirectories) {
    ScopedEnv data("XDG_DATA_HOME", (m_tmp.Path() + "/data").c_str());
    // The slash at the end must not turn into a double slash in the result.
    ScopedEnv state("XDG_STATE_HOME", (m_tmp.Path() + "/state/").c_str());
    EXPECT_EQ(DataDirectory::UserDataDir(), m_tmp.Path() + "/data/slipway");
    EXPECT_EQ(DataDirectory::UserStateDir(), m_tmp.Path() + "/state/slipway");
    EXPECT_TRUE(IsDir(m_tmp.Path() + "/data/slipway"));
    EXPECT_TRUE(IsDir(m_tmp.Path() + "/state/slipway"));
    struct stat st {};
    ASSERT_EQ(::stat((m_tmp.Path() + "/data/slipway").c_str(), &st), 0);
    // The mask drops the file type bits. What is left must be 0700: full access for the owner and
    // none for others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DataDirectoryTest, WithoutXdgVariablesHomeIsUsed) {
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    ScopedEnv state("XDG_STATE_HOME", "");  // empty counts as unset
    // HOME points into the temporary directory, so the test creates nothing in the user's real
    // home.
    ScopedEnv home("HOME", m_tmp.Path().c_str());
    EXPECT_EQ(DataDirectory::UserDataDir(), m_tmp.Path() + "/.local/share/slipway");
    EXPECT_EQ(DataDirectory::UserStateDir(), m_tmp.Path() + "/.local/state/slipway");
    EXPECT_TRUE(IsDir(m_tmp.Path() + "/.local/share/slipway"));
    EXPECT_TRUE(IsDir(m_tmp.Path() + "/.local/state/slipway"));
}

TEST_F(DataDirectoryTest, RelativeXdgPathsAreIgnored) {
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    ScopedEnv home("HOME", m_tmp.Path().c_str());
    EXPECT_EQ(DataDirectory::UserDataDir(), m_tmp.Path() + "/.local/share/slipway");
}

TEST_F(DataDirectoryTest, OverrideHoldsDataAndStateBelowIt) {
    ScopedEnv data("XDG_DATA_HOME", (m_tmp.Path() + "/xdg").c_str());
    DataDirectory::SetDataDirOverride(m_tmp.Path() + "/custom/");
    EXPECT_EQ(DataDirectory::DataDirOverride(), m_tmp.Path() + "/custom");
    EXPECT_EQ(DataDirectory::UserDataDir(), m_tmp.Path() + "/custom");
    EXPECT_EQ(DataDirectory::UserStateDir(), m_tmp.Path() + "/custom/state");
    EXPECT_TRUE(IsDir(m_tmp.Path() + "/custom/state"));
    // With the override set, the XDG directory must be neither returned nor created.
    EXPECT_FALSE(IsDir(m_tmp.Path() + "/xdg"));
    DataDirectory::SetDataDirOverride("");
    EXPECT_EQ(DataDirectory::UserDataDir(), m_tmp.Path() + "/xdg/slipway");
}

TEST_F(DataDirectoryTest, RelativeOverrideIsMadeAbsoluteWhenSet) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(m_tmp.Path());
    // The path is set while the working directory is m_tmp and read after it has changed back, so
    // it has to be made absolute at this moment. "run" does not exist, which shows that ".." is
    // resolved on the text alone.
    DataDirectory::SetDataDirOverride("./run/../mine");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(DataDirectory::DataDirOverride(), m_tmp.Path() + "/mine");
    EXPECT_EQ(DataDirectory::UserDataDir(), m_tmp.Path() + "/mine");
    EXPECT_TRUE(IsDir(m_tmp.Path() + "/mine"));
}

TEST_F(DataDirectoryTest, FailureToCreateIsOneLogLineAndThePathIsStillReturned) {
    // A plain file stands where a parent directory is needed, so creation fails whatever the
    // user's rights are, even for root.
    storetest::WriteBytes(m_tmp.File("file"), "x");
    DataDirectory::SetDataDirOverride(m_tmp.File("file") + "/data");
    LogCapture log;
    EXPECT_EQ(DataDirectory::UserDataDir(), m_tmp.File("file") + "/data");
    // This must stop the test if nothing was logged, since the lines below read the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(m_tmp.File("file") + "/data")) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains("not a directory")) << log.Lines()[0].text;
    EXPECT_FALSE(DataDirectory::EnsureDirectory(m_tmp.File("file")));
    EXPECT_TRUE(DataDirectory::EnsureDirectory(m_tmp.Path() + "/x/y/z"));
    EXPECT_TRUE(DataDirectory::EnsureDirectory(m_tmp.Path() + "/x/y/z"));  // already there: fine, silent
    // One line comes from UserDataDir and one from the EnsureDirectory call on the plain file. The
    // two calls that succeed add none.
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace slipway
