#include "engine/scene/Content.hpp"

#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "engine/content/ContentFile.hpp"
#include "engine/core/EngineContext.hpp"
#include "engine/core/Log.hpp"

namespace slipway {
namespace {
// The content root is part of an engine context.
struct ContentState : ContextState {
    std::string root = "content";
};

std::string& RootRef() {
    return CurrentContext().State<ContentState>().root;
}

bool Inside(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

std::filesystem::path CanonicalDirectory(const std::filesystem::path& absolute, std::error_code& ec) {
    namespace fs = std::filesystem;
    // Every content path checks its folder against the root: following each part of both paths was
    // thousands of readlink calls at start-up, for a few dozen folders. Only folders that exist are
    // remembered (one made later, perhaps as a link, is looked at then); a folder swapped for a link while
    // the game runs is not noticed. Never destroyed, as content may be resolved from static destructors.
    static std::mutex& mutex = *new std::mutex;
    static auto& known = *new std::unordered_map<std::string, fs::path>;
    const std::string key = absolute.string();
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = known.find(key); it != known.end()) return it->second;
    }
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    if (ec) return {};
    std::error_code statError;
    if (fs::is_directory(canonical, statError)) {
        std::lock_guard<std::mutex> lock(mutex);
        known.emplace(key, canonical);
    }
    return canonical;
}
}  // namespace

void Content::SetRoot(std::string directory) {
    RootRef() = std::move(directory);
}
const std::string& Content::Root() {
    return RootRef();
}

std::optional<std::string> Content::Resolve(std::string_view relative, std::string* why) {
    namespace fs = std::filesystem;
    auto refuse = [&](std::string message) -> std::optional<std::string> {
        if (why)
            *why = std::move(message);
        else
            Log::Error("{}", message);
        return std::nullopt;
    };
    fs::path rel(relative);
    if (relative.empty() || rel.is_absolute())
        return refuse(fmt::format("content path '{}' must be relative to the content folder", relative));
    for (const auto& part : rel.lexically_normal())
        if (part == "..") return refuse(fmt::format("content path '{}' leaves the content folder", relative));
    const fs::path joined = fs::path(RootRef()) / rel.lexically_normal();
    if (!ResolvesInside(joined.string()))
        return refuse(fmt::format(
            "content path '{}' leads out of the content folder (through a symbolic link)", relative));
    return joined.string();
}

bool Content::ResolvesInside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // weakly_canonical follows every link of the part that exists, so a missing file still resolves
    // (and fails later as missing) while a link anywhere along the way is judged by where it leads.
    const fs::path root = CanonicalDirectory(fs::absolute(RootRef(), ec), ec);
    if (ec) return false;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return false;
    // The folders are resolved once each; only the file itself is looked at every time (unless it is a
    // link, which is followed wherever it leads).
    const fs::path leaf = absolute.filename();
    fs::path target;
    std::error_code missing;  // a file that does not exist is judged by its folder
    if (leaf.empty() || leaf == "." || leaf == ".." ||
        fs::symlink_status(absolute, missing).type() == fs::file_type::symlink) {
        target = fs::weakly_canonical(absolute, ec);
    } else {
        target = CanonicalDirectory(absolute.parent_path(), ec) / leaf;
    }
    if (ec) return false;
    return Inside(target, root);
}

bool Content::Exists(std::string_view relative) {
    auto p = Resolve(relative);
    return p && ContentFile::IsRegular(*p);
}

std::optional<std::string> Content::ReadText(std::string_view relative, std::string* why) {
    return ReadFile(relative, ContentFile::kMaxJsonBytes, why);
}

std::optional<std::string> Content::ReadFile(std::string_view relative, size_t maxBytes, std::string* why) {
    auto p = Resolve(relative, why);
    if (!p) return std::nullopt;
    std::string text, error;
    if (!ContentFile::Read(*p, maxBytes, text, error)) {
        if (why)
            *why = "the file " + error;
        else
            Log::Error("{}: {}", *p, error);
        return std::nullopt;
    }
    return text;
}

}  // namespace slipway
