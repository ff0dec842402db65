/*
 * Checks a web address and hands it to a replaceable launcher, by default one that runs xdg-open
 * and waits for it to exit.
 */
#include "engine/services/UrlOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.hpp"

extern char** environ;

namespace slipway {
namespace {
bool SpawnXdgOpen(const std::string& url) {
    pid_t pid = 0;
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // The opener forks the browser and exits; reap it so it does not linger.
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code other than 0, or an end by signal, counts as a failure to open.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
UrlOpener::Launcher& CurrentLauncher() {
    static UrlOpener::Launcher launcher = SpawnXdgOpen;
    return launcher;
}
}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() > 2048) return false;
    const size_t hostStart = url.find("//") + 2;
    // The host must not be empty: for a bare https scheme hostStart is 8, which equals the size,
    // so it is refused.
    if (hostStart >= url.size() || url[hostStart] == '/') return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Error("open address: refused '{}' (only http and https addresses are opened)", url);
        return false;
    }
    if (!CurrentLauncher()(std::string(url))) {
        Log::Error("open address: the desktop's opener could not open {}", url);
        return false;
    }
    Log::Info("opened {}", url);
    return true;
}

// An empty launcher puts the default back, so Open() always has something to call.
void UrlOpener::SetLauncher(Launcher launcher) { CurrentLauncher() = launcher ? std::move(launcher) : SpawnXdgOpen; }

}  // namespace slipway
