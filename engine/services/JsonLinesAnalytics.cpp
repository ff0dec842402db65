#include "engine/services/JsonLinesAnalytics.hpp"

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/services/MainThreadQueue.hpp"

namespace slipway {
namespace {
std::string JsonEscape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    out += fmt::format("\\u{:04x}", int(c));
                else
                    out += c;
        }
    }
    return out;
}
}  // namespace

void JsonLinesAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer) {
    // Copied so that the detached thread never touches this object, which may be gone before it
    // finishes.
    const std::string path = m_path;
    std::thread([path, onAnswer = std::move(onAnswer)]() mutable {
        // Append mode creates a missing file and leaves existing events intact.
        std::FILE* f = std::fopen(path.c_str(), "a");
        const DependencyStatus s = f ? DependencyStatus::Available : DependencyStatus::UnavailablePermission;
        if (f) std::fclose(f);
        if (onAnswer) MainThreadQueue::Post([onAnswer = std::move(onAnswer), s] { onAnswer(s); });
    }).detach();
}

void JsonLinesAnalytics::LogEvent(std::string_view name) {
    if (!m_enabled) return;
    // Held from open to close, so lines from different threads cannot mix.
    std::lock_guard lock(m_mutex);
    std::FILE* f = std::fopen(m_path.c_str(), "a");
    if (!f) {
        Log::Error("analytics: cannot append to {}; event '{}' dropped", m_path, name);
        return;
    }
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(f, "{\"time\": %.3f, \"name\": \"%s\"}\n", now, JsonEscape(name).c_str());
    std::fclose(f);
}

}  // namespace slipway
