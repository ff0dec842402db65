#include "engine/store/DataDirectory.hpp"

#include "engine/core/Log.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

namespace slipway {
namespace {

constexpr const char* kAppDirName = "slipway";

struct OverrideState {
    std::mutex mutex;
    std::string path;
};
OverrideState& Override() {
    static OverrideState s;
    return s;
}

// The XDG rules: an unset, empty or relative variable is ignored.
std::string XdgBase(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    // No usable $HOME (some service managers): ask the password database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        // pw_dir points into buffer, so it is copied into the result before the buffer is freed.
        return found->pw_dir;
    }
    return {};
}

std::string FromXdg(const char* variable, const char* homeRelative) {
    std::string base = XdgBase(variable);
    if (base.empty()) {
        const std::string home = HomeDirectory();
        if (home.empty()) {
            std::error_code ec;
            const std::filesystem::path cwd = std::filesystem::current_path(ec);
            std::string fallback = (ec ? std::string(".") : cwd.string()) + "/slipway-data";
            Log::Error("data directory: neither ${} nor $HOME is usable; using {}", variable, fallback);
            return fallback;
        }
        base = home + "/" + homeRelative;
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/" + kAppDirName;
}

// Best effort: a directory that cannot be opened or synced is not reported to the caller.
void SyncDirectory(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string DataDirectory::UserDataDir() {
    std::string dir = DataDirOverride();
    if (dir.empty()) dir = FromXdg("XDG_DATA_HOME", ".local/share");
    EnsureDirectory(dir);
    return dir;
}

std::string DataDirectory::UserStateDir() {
    const std::string over = DataDirOverride();
    std::string dir = over.empty() ? FromXdg("XDG_STATE_HOME", ".local/state") : over + "/state";
    EnsureDirectory(dir);
    return dir;
}

std::string DataDirectory::UserConfigDir() {
    const std::string over = DataDirOverride();
    std::string dir = over.empty() ? FromXdg("XDG_CONFIG_HOME", ".config") : over + "/config";
    EnsureDirectory(dir);
    return dir;
}

void DataDirectory::SetDataDirOverride(const std::string& path) {
    std::string absolute;
    if (!path.empty()) {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::absolute(path, ec);
        // Normalising works on the text alone, so /home/a/../b becomes /home/b without a look at
        // the disk. If absolute() fails, the path is kept as given.
        absolute = ec ? path : p.lexically_normal().string();
        while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    }
    auto& s = Override();
    std::lock_guard lock(s.mutex);
    s.path = absolute;
}

std::string DataDirectory::DataDirOverride() {
    auto& s = Override();
    std::lock_guard lock(s.mutex);
    return s.path;
}

bool DataDirectory::EnsureDirectory(const std::string& path) {
    std::string error;
    if (CreateDirectories(path, error)) return true;
    Log::Error("data directory: cannot create {}: {}", path, error);
    return false;
}

bool DataDirectory::CreateDirectories(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no path given";
        return false;
    }
    // Walk the components from the root so every directory we create gets mode 0700 (XDG) and a synced
    // parent entry; the ones that already exist are left as they are.
    std::string prefix;
    size_t pos = 0;
    // For "/a/b" the prefixes are "", "/a" and "/a/b"; the empty one comes from the leading slash
    // and is skipped.
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        prefix = path.substr(0, next);
        pos = next + 1;
        if (prefix.empty() || prefix == "." || prefix == "..") continue;
        struct stat st {};
        if (::stat(prefix.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                error = prefix + " exists and is not a directory";
                return false;
            }
            continue;
        }
        // EEXIST covers another process making the entry after the stat above; the check after the
        // loop still confirms that the full path is a directory.
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            error = std::strerror(errno);
            if (prefix != path) error += " (while creating " + prefix + ")";
            return false;
        }
        const size_t slash = prefix.find_last_of('/');
        // The parent of "a" is ".", of "/a" it is "/", and of "/a/b" it is "/a".
        SyncDirectory(slash == std::string::npos ? "." : (slash == 0 ? "/" : prefix.substr(0, slash)));
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "not a directory after creating it";
        return false;
    }
    return true;
}

}  // namespace slipway
