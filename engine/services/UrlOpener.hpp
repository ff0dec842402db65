#pragma once
// UrlOpener: opens a web address in the desktop's browser. Only http:// and https:// addresses with no
// spaces or control characters are accepted; the opener is started directly (no shell), so an
// address can never become a command.
#include <functional>
#include <string>
#include <string_view>

namespace slipway {

class UrlOpener {
public:
    // False (with a log line) for a refused address or an opener that could not be started.
    static bool Open(std::string_view url);
    static bool IsAllowed(std::string_view url);
    // Tests replace the launcher; the default runs `xdg-open URL`.
    using Launcher = std::function<bool(const std::string& url)>;
    static void SetLauncher(Launcher launcher);
};

}  // namespace slipway
