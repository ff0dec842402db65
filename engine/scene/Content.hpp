#pragma once
// Content: where the game's data files live and how content-relative paths resolve. Paths from
// content may not climb out of the content folder.
#include <optional>
#include <string>
#include <string_view>

namespace slipway {

class Content {
public:
    static void SetRoot(std::string directory);
    static const std::string& Root();
    // Absolute path for a content-relative one; nullopt (with a log line) if it is absolute or
    // escapes the content folder with "..".
    static std::optional<std::string> Resolve(std::string_view relative);
    static bool Exists(std::string_view relative);
    // Reads a whole content file; nullopt with a log line when it cannot be read.
    static std::optional<std::string> ReadText(std::string_view relative);
};

}  // namespace slipway
