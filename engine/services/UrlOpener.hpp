#pragma once
// UrlOpener: opens a web address in the desktop's browser. Only http:// and https:// addresses with no
// spaces or control characters are accepted; the opener is started directly (no shell), so an
// address can never become a command. Open does not wait for the opener: it is reaped later without
// blocking (ReapFinished, once a frame), and a failed opener is logged then.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace slipway {

class UrlOpener {
public:
    // False (with a log line) for a refused address or an opener that could not be started.
    static bool Open(std::string_view url);
    // Collects the openers that have ended, logging those that failed; never waits. Returns how many
    // are still running.
    static size_t ReapFinished();
    // The program started with the address (default xdg-open); tests use a stand-in. Empty: the default.
    static void SetProgram(std::string program);
    static bool IsAllowed(std::string_view url);
    // Tests replace the launcher; the default runs `xdg-open URL`.
    using Launcher = std::function<bool(const std::string& url)>;
    static void SetLauncher(Launcher launcher);
};

}  // namespace slipway
