#pragma once
// The one reader of content JSON: scenes, prefabs, materials, clips, render textures, the input map,
// input scripts, layers, links and the build list all come through here, so they share one grammar, one
// error shape (file, JSON pointer, what was expected: a LoadError) and one policy:
// - Comments (// and /* */) are allowed.
// - A syntax error, invalid UTF-8, or nesting deeper than kMaxDepth loses the file: one error names the
//   line, column and the pointer reached, and Parse returns nothing. The depth limit keeps every reader
//   that walks the tree recursively inside its stack.
// - A number that no double can hold (1e400) is an error on that value only: the member is left out of
//   its object (so the field keeps its default) or, inside an array, becomes null (so the array's own
//   reader reports it as the wrong kind); the rest of the file loads. A number too small for a double
//   (1e-400) reads as 0. Whole numbers beyond 64 bits read as doubles.
// - A key given twice keeps its last value.
// Readers turn the values into their own types with the helpers below, which check range and kind.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/LoadReport.hpp"

namespace slipway {

struct ContentJson {
    // Objects keep the order of the file, so errors and bindings come out in the order the author wrote them.
    using Value = nlohmann::ordered_json;
    static constexpr int kMaxDepth = 256;

    // Parses `text` as the file `file`. Errors go to `report`; nullopt when the file as a whole is lost.
    // Instantiated for nlohmann::json and nlohmann::ordered_json.
    template <class Json = Value>
    static std::optional<Json> Parse(std::string_view text, const std::string& file, LoadReport& report);
    // Reads (ContentFile, kMaxJsonBytes) and parses a file by its file-system path, named `label` in errors
    // (the path itself when empty).
    template <class Json = Value>
    static std::optional<Json> Read(const std::string& path, LoadReport& report,
                                    const std::string& label = {});

    // Appends one reference token to a JSON pointer, escaping '~' and '/'.
    static std::string Child(std::string_view pointer, std::string_view token);
    static std::string Child(std::string_view pointer, size_t index);

    // "the string \"abc\"", "the number 3", "an object", ... for "expected X, got Y" messages.
    template <class Json>
    static std::string Describe(const Json& value);

    // A number of the JSON value within [lo, hi], or nullopt (the caller reports). Integers must be whole
    // numbers in the file (3, not 3.5); a float is finite.
    template <class Json>
    static std::optional<int64_t> Integer(const Json& value, int64_t lo, int64_t hi);
    template <class Json>
    static std::optional<double> Number(const Json& value, double lo, double hi);
};

}  // namespace slipway
