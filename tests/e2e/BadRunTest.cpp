// Runs the real binary with what a careless user types: each is refused at once with a message naming
// what was wrong, and an exit code a script can tell from a played run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "E2eSupport.hpp"

using namespace slipway;

TEST(BadRun, IsRefusedWithTheNameOfWhatIsWrong) {
    char tmpl[] = "/tmp/slipway-badrun-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const struct Case {
        std::string args;
        int exitCode;
        const char* message;
    } cases[] = {
        {"--headless --level 99 --frames 600", 2, "--level 99: the game has 9 levels (1 to 9)"},
        {"--headless --autoplay --level 99 --frames 600", 2, "--level 99: the game has 9 levels"},
        {"--headless --frames 5 --dt nan", 2, "--dt: expected a finite number"},
        {"--headless --frames 5 --data-dir ''", 2, "--data-dir: expected a folder, got an empty name"},
        {"--headless --frames 600 --script " + std::string(SLIPWAY_TEST_DATA_DIR) + "/undeclared_axis.json",
         1, "axis \"Jetpack\" is not declared"},
    };
    for (const Case& c : cases) {
        const std::string log = dir + "/run.log";
        // --data-dir is given last unless the case brings its own, so no run touches the user's folder.
        const std::string dataDir =
            c.args.find("--data-dir") == std::string::npos ? " --data-dir " + dir : "";
        const std::string run =
            std::string(SLIPWAY_BINARY_DIR) + "/slipway " + c.args + dataDir + " > " + log + " 2>&1";
        const int status = std::system(run.c_str());
        const std::string out = e2e::Slurp(log);
        ASSERT_TRUE(WIFEXITED(status)) << c.args << "\n" << out;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n" << out;
    }
    std::string rm = "rm -rf " + dir;
    EXPECT_EQ(std::system(rm.c_str()), 0);
}
