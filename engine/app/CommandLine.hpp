#pragma once
// CommandLine: parses `slipway` arguments. Games add their own options through the hook, described as
// CommandLineOptions; the parser behind them stays inside CommandLine.cpp. Unknown options and bad values
// give a clear message and exit code 2.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/AppOptions.hpp"

namespace slipway {

struct ParseOutcome {
    bool proceed = false;  // false: exit now with exitCode (help, version or an error)
    int exitCode = 0;
};

// The options a game adds to the command line, in the order --help lists them. The variables named here
// are written while parsing, so they must outlive CommandLine::Parse.
class CommandLineOptions {
public:
    class Option {
    public:
        // The only values a text option accepts.
        Option& OneOf(std::vector<std::string> choices);
        // The values a whole-number option accepts, both ends included.
        Option& Within(int lo, int hi);
        // The value may be left out (`--autoplay` as well as `--autoplay human`).
        Option& ValueOptional();
        // Set once the command line is read: whether the option was given at all.
        Option& Given(bool& given);

    private:
        friend class CommandLine;
        friend class CommandLineOptions;
        enum class Kind { Flag, Text, Integer };
        Option(Kind kind, std::string name, std::string help)
            : m_kind(kind), m_name(std::move(name)), m_help(std::move(help)) {}

        Kind m_kind;
        std::string m_name, m_help;
        bool* m_flag = nullptr;
        std::string* m_text = nullptr;
        int* m_integer = nullptr;
        std::vector<std::string> m_choices;
        std::optional<std::pair<int, int>> m_range;
        bool m_valueOptional = false;
        bool* m_given = nullptr;
    };

    // A switch such as --no-rewarded-video: `value` becomes true when it is given.
    Option& Flag(std::string name, bool& value, std::string help);
    // An option with a text value.
    Option& Text(std::string name, std::string& value, std::string help);
    // An option with a whole-number value.
    Option& Integer(std::string name, int& value, std::string help);

private:
    friend class CommandLine;
    std::deque<Option> m_options;  // a deque: the references handed out stay valid as options are added
};

class CommandLine {
public:
    using Extend = std::function<void(CommandLineOptions&)>;
    // Extra options from the game are added by `extend` before parsing.
    static ParseOutcome Parse(int argc, const char* const* argv, AppOptions& out, const Extend& extend = {});
};

}  // namespace slipway
