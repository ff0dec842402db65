/*
 * Maps content-relative paths onto the root folder and reads files through that mapping. Exists
 * and ReadText both go through Resolve, so a path it rejects counts as absent and is logged.
 */
#include "engine/scene/Content.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.hpp"

namespace slipway {
namespace {
std::string& RootRef() {
    static std::string root = "content";
    return root;
}
}  // namespace

void Content::SetRoot(std::string directory) { RootRef() = std::move(directory); }
const std::string& Content::Root() { return RootRef(); }

std::optional<std::string> Content::Resolve(std::string_view relative) {
    namespace fs = std::filesystem;
    fs::path rel(relative);
    if (relative.empty() || rel.is_absolute()) {
        Log::Error("content path '{}' must be relative to the content folder", relative);
        return std::nullopt;
    }
    // Checked after normalising: "a/../b" becomes "b" and passes, while "a/../../b" becomes "../b"
    // and is refused.
    for (const auto& part : rel.lexically_normal())
        if (part == "..") {
            Log::Error("content path '{}' leaves the content folder", relative);
            return std::nullopt;
        }
    // Under the default root "a.json" gives "content/a.json", which depends on the working
    // directory.
    return (fs::path(RootRef()) / rel.lexically_normal()).string();
}

bool Content::Exists(std::string_view relative) {
    auto p = Resolve(relative);
    std::error_code ec;
    return p && std::filesystem::is_regular_file(*p, ec);
}

std::optional<std::string> Content::ReadText(std::string_view relative) {
    auto p = Resolve(relative);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) {
        Log::Error("{}: cannot be read (missing or unreadable)", *p);
        return std::nullopt;
    }
    std::ostringstream ss;
    // An empty file yields an empty string, not nullopt.
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace slipway
