/*
 * Loads a JSON file or text into a value and turns each parse failure into one readable message
 * instead of an exception. Read pulls in the whole file and hands it to Parse, so both report
 * syntax errors the same way. Child and Describe are used on the parsed value: one extends the
 * path to an entry, the other words what was found there.
 */
#include "engine/input/ContentJson.hpp"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace slipway {

std::optional<ContentJson::Value> ContentJson::Read(const std::string& path, std::string& error) {
    // Binary mode keeps the bytes as they are on disk, so the parser's byte offset matches the
    // text that is scanned for line and column.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot open the file", path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

std::optional<ContentJson::Value> ContentJson::Parse(std::string_view text, std::string_view fileName,
                                                 std::string& error) {
    try {
        return Value::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser reports a byte offset one past the offending character; turn it into line and column.
        size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        if (offset > text.size()) offset = text.size();
        size_t line = 1, column = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] parse error at line 1, column 2: " prefix.
        if (auto pos = what.find(": "); pos != std::string::npos && what.rfind("[json.exception", 0) == 0)
            what = what.substr(pos + 2);
        error = fmt::format("{}: line {}, column {}: not valid JSON ({})", fileName, line, column, what);
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {  // e.g. a number too large for any type
        // These exceptions carry no byte offset, so the message names only the file.
        error = fmt::format("{}: not valid JSON ({})", fileName, e.what());
        return std::nullopt;
    }
}

// Escapes in a single pass, so the '~' of an inserted escape is not escaped again: "/axes" and
// "a/b" give "/axes/a~1b".
std::string ContentJson::Child(std::string_view pointer, std::string_view token) {
    std::string out(pointer);
    out += '/';
    for (char c : token) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string ContentJson::Child(std::string_view pointer, size_t index) {
    return fmt::format("{}/{}", pointer, index);
}

std::string ContentJson::Describe(const Value& value) {
    switch (value.type()) {
        case Value::value_t::null: return "null";
        case Value::value_t::boolean: return fmt::format("the boolean {}", value.get<bool>());
        case Value::value_t::string: {
            std::string s = value.get<std::string>();
            // Keeps a long string from flooding the log line: 41 bytes or more are cut to 40 plus
            // "...".
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return fmt::format("the string \"{}\"", s);
        }
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float: return fmt::format("the number {}", value.dump());
        case Value::value_t::array: return "an array";
        case Value::value_t::object: return "an object";
        default: return "a value of an unexpected kind";
    }
}

}  // namespace slipway
