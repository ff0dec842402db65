#pragma once
// CommandLine: parses `slipway` arguments. Games add their own options through the hook; unknown
// options and bad values give a clear message and exit code 2.
#include <CLI/CLI.hpp>
#include <functional>
#include <string>

#include "engine/app/AppOptions.hpp"

namespace slipway {

struct ParseOutcome {
    bool proceed = false;  // false: exit now with exitCode (help, version or an error)
    int exitCode = 0;
};

class CommandLine {
public:
    using Extend = std::function<void(CLI::App&)>;
    // Extra options from the game are added by `extend` before parsing.
    static ParseOutcome Parse(int argc, const char* const* argv, AppOptions& out, const Extend& extend = {});
};

}  // namespace slipway
