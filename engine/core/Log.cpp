#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_map>

namespace slipway {
namespace {
struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::vector<LogCapture*> captures;
    // Error lines already written, with how often each came again since (written once, then counted).
    struct Repeat {
        size_t total = 0;    // repeats since the line was first written
        size_t unshown = 0;  // of those, not yet in a count line
    };
    std::unordered_map<std::string, Repeat> repeats;
};
// Past this many distinct error lines the oldest are not remembered: a log of that many different
// errors is already long, and memory stays bounded.
constexpr size_t kRememberedErrors = 4096;

void WriteSinks(LogState& s, const char* tag, std::string_view line) {
    if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", tag, int(line.size()), line.data());
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", tag, int(line.size()), line.data());
        std::fflush(s.file);
    }
}

void FlushRepeatsLocked(LogState& s) {
    for (auto& [line, r] : s.repeats) {
        if (r.unshown == 0) continue;
        WriteSinks(s, "error: ",
                   fmt::format("(repeated {} time{} in all) {}", r.total, r.total == 1 ? "" : "s", line));
        r.unshown = 0;
    }
}
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::SetLevel(LogLevel level) {
    State().level = level;
}
LogLevel Log::Level() {
    return State().level;
}

bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    if (text == "info")
        out = LogLevel::Info;
    else if (text == "error")
        out = LogLevel::Error;
    else if (text == "off")
        out = LogLevel::Off;
    else
        return false;
    return true;
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    FlushRepeatsLocked(s);  // the counts belong to the file they were counted for
    s.repeats.clear();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetStderr(bool on) {
    State().toStderr = on;
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    if (level < s.level) return;
    std::lock_guard lock(s.mutex);
    // Captures see every line; stderr and the file see a repeated error once, then its count (at the
    // first of 10, 100, 1000... repeats and when the log is flushed), so one fault every frame cannot
    // bury everything else.
    for (LogCapture* c : s.captures) c->m_lines.push_back({level, std::string(line)});
    if (level == LogLevel::Error) {
        const auto it = s.repeats.find(std::string(line));
        if (it != s.repeats.end()) {
            const size_t n = ++it->second.total;
            ++it->second.unshown;
            size_t mark = 10;
            while (mark < n) mark *= 10;
            if (n == mark) {
                WriteSinks(s, "error: ", fmt::format("(repeated {} times so far) {}", n, line));
                it->second.unshown = 0;
            }
            return;
        }
        if (s.repeats.size() >= kRememberedErrors) s.repeats.clear();
        s.repeats.emplace(std::string(line), LogState::Repeat{});
    }
    WriteSinks(s, level == LogLevel::Error ? "error: " : "", line);
}

void Log::FlushRepeats() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    FlushRepeatsLocked(s);
    s.repeats.clear();
}

LogCapture::LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t LogCapture::Count(std::string_view fragment) const {
    return size_t(std::count_if(m_lines.begin(), m_lines.end(),
                                [&](const Line& l) { return l.text.find(fragment) != std::string::npos; }));
}

}  // namespace slipway
