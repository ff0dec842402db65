// The log's sinks: one fault repeated every frame is written once and then counted, not thousands of times.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.hpp"

using namespace slipway;

TEST(Log, ARepeatedErrorIsWrittenOnceThenCounted) {
    char tmpl[] = "/tmp/slipway-log-XXXXXX";
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    ::close(fd);
    Log::SetStderr(false);
    ASSERT_TRUE(Log::SetFile(tmpl));
    LogCapture capture;
    for (int i = 0; i < 15334; ++i) {
        Log::Error("Rigidbody on '{}': mass {} kg must be above 0", "Hull", "nan");
        if (i == 5) Log::Error("something else");
        if (i == 6) Log::Info("an info line is never counted");
        if (i == 7) Log::Info("an info line is never counted");
    }
    Log::SetFile("");  // flushes the counts
    Log::SetStderr(true);
    std::ifstream in(tmpl);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(tmpl);
    const std::string expected =
        "error: Rigidbody on 'Hull': mass nan kg must be above 0\n"
        "error: something else\n"
        "an info line is never counted\n"
        "an info line is never counted\n"
        "error: (repeated 10 times so far) Rigidbody on 'Hull': mass nan kg must be above 0\n"
        "error: (repeated 100 times so far) Rigidbody on 'Hull': mass nan kg must be above 0\n"
        "error: (repeated 1000 times so far) Rigidbody on 'Hull': mass nan kg must be above 0\n"
        "error: (repeated 10000 times so far) Rigidbody on 'Hull': mass nan kg must be above 0\n"
        "error: (repeated 15333 times in all) Rigidbody on 'Hull': mass nan kg must be above 0\n";
    EXPECT_EQ(text.str(), expected);
    EXPECT_EQ(capture.Count("must be above 0"), 15334u) << "captures see every line";
}
