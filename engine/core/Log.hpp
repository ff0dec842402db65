#pragma once
// The debug log: plain lines at info or error level, to stderr and to a log file. Tests capture lines.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace slipway {

enum class LogLevel { Info = 0, Error = 1, Off = 2 };

class Log {
public:
    // Lines below this level are dropped everywhere (stderr, file and captures).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Parses "info", "error" or "off"; returns false on anything else.
    static bool ParseLevel(std::string_view text, LogLevel& out);

    // Opens (appends to) a log file; an empty path closes it. Returns false if it cannot be opened.
    static bool SetFile(const std::string& path);
    static void SetStderr(bool on);

    // An error line identical to one written before goes to stderr and the file only as a count: at
    // its 10th, 100th, 1000th... repeat and at FlushRepeats (also called by SetFile). Captures get every
    // line.
    static void Write(LogLevel level, std::string_view line);
    static void FlushRepeats();

    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        if (Level() <= LogLevel::Info) Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        if (Level() <= LogLevel::Error) Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
};

// Records every line written while it lives (nested captures each see every line).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return m_lines; }
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear() { m_lines.clear(); }

private:
    friend class Log;
    std::vector<Line> m_lines;
};

}  // namespace slipway
