#include "engine/scene/ModelSource.hpp"

#include <mutex>

namespace slipway {
namespace {
struct State {
    std::mutex mutex;
    ModelSource::Reader reader;
};
State& TheState() {
    static State s;
    return s;
}
bool EndsWith(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = s[s.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}
}  // namespace

void ModelSource::SetReader(Reader reader) {
    std::lock_guard lock(TheState().mutex);
    TheState().reader = std::move(reader);
}

std::shared_ptr<const ModelTreeInfo> ModelSource::Read(const std::string& path,
                                                       std::vector<std::string>& errors) {
    Reader reader;
    {
        std::lock_guard lock(TheState().mutex);
        reader = TheState().reader;
    }
    if (!reader) {
        errors.push_back(path + ": models cannot be read in this program (no model loader)");
        return nullptr;
    }
    return reader(path, errors);
}

std::pair<std::string_view, std::string_view> ModelSource::Split(std::string_view path) {
    const size_t hash = path.find('#');
    if (hash == std::string_view::npos) return {path, {}};
    return {path.substr(0, hash), path.substr(hash + 1)};
}

bool ModelSource::IsModelPath(std::string_view path) {
    const auto file = Split(path).first;
    return EndsWith(file, ".glb") || EndsWith(file, ".gltf");
}

}  // namespace slipway
