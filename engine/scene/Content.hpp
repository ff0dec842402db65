#pragma once
// Content: where the game's data files live and how content-relative paths resolve. Paths from
// content may not climb out of the content folder, neither by ".." nor through a symbolic link: a path is
// judged by where it resolves on disk, the same way for the game and for --validate. Files are read as
// ContentFile reads them (regular files only, never blocking, size-capped).
#include <cstddef>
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
    // With `why`, the reason goes there instead of the log.
    static std::optional<std::string> Resolve(std::string_view relative, std::string* why = nullptr);
    static bool Exists(std::string_view relative);
    // Reads a whole content file; nullopt with a log line when it cannot be read.
    // JSON and other text: at most ContentFile::kMaxJsonBytes.
    static std::optional<std::string> ReadText(std::string_view relative, std::string* why = nullptr);
    static std::optional<std::string> ReadFile(std::string_view relative, size_t maxBytes,
                                               std::string* why = nullptr);
    // True when the file-system path, with every symbolic link followed, lies inside the content folder.
    static bool ResolvesInside(const std::string& path);
};

}  // namespace slipway
