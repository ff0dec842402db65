#include "engine/services/UrlOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"

extern char** environ;

namespace slipway {
namespace {

struct Openers {
    std::mutex mutex;
    std::string program = "xdg-open";
    std::vector<std::pair<pid_t, std::string>> running;  // started openers not yet reaped, with their address
};
Openers& State() {
    static Openers s;
    return s;
}

// Starts the opener and returns at once: the desktop's opener may take seconds (or never end, when it
// waits for a browser), and the game's frame must not wait with it. It is reaped later, without blocking.
bool SpawnOpener(const std::string& url) {
    UrlOpener::ReapFinished();
    Openers& s = State();
    std::lock_guard lock(s.mutex);
    pid_t pid = 0;
    std::string prog = s.program;
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    s.running.emplace_back(pid, url);
    return true;
}

UrlOpener::Launcher& CurrentLauncher() {
    static UrlOpener::Launcher launcher = SpawnOpener;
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
        Log::Error("open address: the desktop's opener could not be started for {}", url);
        return false;
    }
    Log::Info("opening {}", url);
    return true;
}

size_t UrlOpener::ReapFinished() {
    Openers& s = State();
    std::lock_guard lock(s.mutex);
    for (size_t i = 0; i < s.running.size();) {
        int status = 0;
        const pid_t done = ::waitpid(s.running[i].first, &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        if (done == s.running[i].first && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            Log::Error("open address: the desktop's opener failed for {} ({} {})", s.running[i].second,
                       WIFEXITED(status) ? "exit code" : "signal",
                       WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        }
        // Reaped now, or already gone (someone else waited for it): either way no longer ours.
        s.running.erase(s.running.begin() + std::ptrdiff_t(i));
    }
    return s.running.size();
}

void UrlOpener::SetLauncher(Launcher launcher) {
    CurrentLauncher() = launcher ? std::move(launcher) : SpawnOpener;
}

void UrlOpener::SetProgram(std::string program) {
    Openers& s = State();
    std::lock_guard lock(s.mutex);
    s.program = program.empty() ? std::string("xdg-open") : std::move(program);
}

}  // namespace slipway
