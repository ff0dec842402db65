#pragma once
// Where the engine keeps the player's files: the data directory (stored settings, analytics) and the
// state directory (the debug log), after the XDG base-directory rules, or under a --data-dir override.
#include <string>

namespace slipway {

class DataDirectory {
public:
    DataDirectory() = delete;

    // `$XDG_DATA_HOME/slipway`, else `$HOME/.local/share/slipway`; with an override, the override itself.
    // Created (mode 0700, missing parents too) if it does not exist. On failure one error line names the
    // directory and the reason, and the path is still returned: whoever opens a file there then fails and
    // falls back to its own default (the store, for one, keeps the settings in memory for the run).
    static std::string UserDataDir();
    // `$XDG_STATE_HOME/slipway`, else `$HOME/.local/state/slipway`; with an override, `<override>/state`.
    // Created like UserDataDir().
    static std::string UserStateDir();
    // `$XDG_CONFIG_HOME/slipway`, else `$HOME/.config/slipway`; with an override, `<override>/config`.
    // Created like UserDataDir(). The player's preferences live here.
    static std::string UserConfigDir();

    // Set once at start-up from `--data-dir`. A relative path is made absolute against the current working
    // directory now, so a later chdir does not move the player's files. An empty path removes the override.
    static void SetDataDirOverride(const std::string& path);
    static std::string DataDirOverride();

    // Creates `path` and its missing parents with mode 0700, then syncs each new directory's parent so the
    // new entries survive a power cut. Returns false with one error line naming the path on failure.
    static bool EnsureDirectory(const std::string& path);
    // The same without logging: on failure `error` says why.
    static bool CreateDirectories(const std::string& path, std::string& error);
};

}  // namespace slipway
