#pragma once
// Reading the input layer's JSON files (comments allowed) and wording their errors: JSON pointers and value kinds.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace slipway {

struct ContentJson {
    // Objects keep the order of the file, so errors and bindings come out in the order the author wrote them.
    using Value = nlohmann::ordered_json;

    // Reads and parses a file. On failure returns empty and sets error to "<file>: <why>" (missing file, or
    // the line and column of the syntax error). Never throws.
    static std::optional<Value> Read(const std::string& path, std::string& error);
    static std::optional<Value> Parse(std::string_view text, std::string_view fileName, std::string& error);

    // Appends one reference token to a JSON pointer, escaping '~' and '/'.
    static std::string Child(std::string_view pointer, std::string_view token);
    static std::string Child(std::string_view pointer, size_t index);

    // "a string \"abc\"", "the number 3", "an object", ... for "expected X, got Y" messages.
    static std::string Describe(const Value& value);
};

}  // namespace slipway
