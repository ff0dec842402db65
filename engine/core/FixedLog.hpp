#pragma once
// FixedLog: log lines whose words are part of the program's output. Tests, scripts/play-all-levels.sh and
// anyone comparing two runs' logs match these texts exactly, odd spellings and all ("didnt hit", "on sound
// value changedd"), so they go through here instead of Log: rewording, merging or dropping one of them in
// a clean-up changes what the game prints. Everything else (diagnostics that may be improved) uses Log.
#include <utility>

#include "engine/core/Log.hpp"

namespace slipway {

struct FixedLog {
    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Log::Info(f, std::forward<A>(a)...);
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Log::Error(f, std::forward<A>(a)...);
    }
};

}  // namespace slipway
