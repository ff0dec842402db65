/*
 * Filters log lines by level and fans each one out to stderr, an optional file and the live
 * captures. One shared state holds the outputs, and its mutex covers a whole write, so a capture
 * cannot withdraw halfway through. Captures enrol by address on construction and withdraw on
 * destruction.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace slipway {
namespace {
struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::vector<LogCapture*> captures;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::SetLevel(LogLevel level) { State().level = level; }
LogLevel Log::Level() { return State().level; }

// Matching is exact and case-sensitive; on failure `out` keeps its old value.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    if (text == "info") out = LogLevel::Info;
    else if (text == "error") out = LogLevel::Error;
    else if (text == "off") out = LogLevel::Off;
    else return false;
    return true;
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so a failed open leaves no log file at all.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetStderr(bool on) { State().toStderr = on; }

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    // Off (2) ranks above Error (1), so at that level both kinds are dropped.
    if (level < s.level) return;
    std::lock_guard lock(s.mutex);
    const char* tag = level == LogLevel::Error ? "error: " : "";
    // The explicit length is needed because a string_view may lack a terminating zero.
    if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", tag, int(line.size()), line.data());
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", tag, int(line.size()), line.data());
        std::fflush(s.file);
    }
    for (LogCapture* c : s.captures) c->m_lines.push_back({level, std::string(line)});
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

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one.
size_t LogCapture::Count(std::string_view fragment) const {
    return size_t(std::count_if(m_lines.begin(), m_lines.end(),
                                [&](const Line& l) { return l.text.find(fragment) != std::string::npos; }));
}

}  // namespace slipway
