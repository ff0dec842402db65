#include "engine/content/ContentJson.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/content/ContentFile.hpp"

namespace slipway {
namespace {

// Thrown inside the parser only, caught by Parse: the file is lost.
struct SyntaxError {
    std::string what;
};

template <class Json>
class Parser {
public:
    Parser(std::string_view text, const std::string& file, LoadReport& report)
        : m_text(text), m_file(file), m_report(report) {}

    std::optional<Json> Run() {
        try {
            std::optional<Json> root = ParseMember(0);
            if (!root) return std::nullopt;
            SkipSpace();
            if (m_pos < m_text.size()) Fail("expected the end of the file after the value");
            return root;
        } catch (const SyntaxError& e) {
            size_t line = 1, column = 1;
            for (size_t i = 0; i < m_pos && i < m_text.size(); ++i) {
                if (m_text[i] == '\n') {
                    ++line;
                    column = 1;
                } else {
                    ++column;
                }
            }
            m_report.Add(m_file, Pointer(),
                         fmt::format("not valid JSON at line {}, column {}: {}", line, column, e.what));
            return std::nullopt;
        }
    }

private:
    struct Step {
        std::string key;  // empty with isIndex
        size_t index = 0;
        bool isIndex = false;
    };

    [[noreturn]] void Fail(std::string what) const { throw SyntaxError{std::move(what)}; }

    std::string Pointer() const {
        std::string out;
        for (const Step& s : m_path)
            out = s.isIndex ? ContentJson::Child(out, s.index) : ContentJson::Child(out, s.key);
        return out;
    }

    bool AtEnd() const { return m_pos >= m_text.size(); }
    char Peek() const { return AtEnd() ? '\0' : m_text[m_pos]; }

    void SkipSpace() {
        while (!AtEnd()) {
            const char c = m_text[m_pos];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
                while (!AtEnd() && m_text[m_pos] != '\n') ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
                const size_t end = m_text.find("*/", m_pos + 2);
                if (end == std::string_view::npos) Fail("a comment opened with /* is never closed");
                m_pos = end + 2;
            } else {
                return;
            }
        }
    }

    void Expect(char c, const char* what) {
        SkipSpace();
        if (Peek() != c) Fail(fmt::format("expected {}, got {}", what, Got()));
        ++m_pos;
    }

    std::string Got() const {
        if (AtEnd()) return "the end of the file";
        const auto u = static_cast<unsigned char>(m_text[m_pos]);
        if (u < 0x20 || u >= 0x7f) return fmt::format("the byte 0x{:02x}", u);
        return fmt::format("'{}'", m_text[m_pos]);
    }

    Json ParseValue(int depth) {
        SkipSpace();
        switch (Peek()) {
            case '{':
                return ParseObject(depth + 1);
            case '[':
                return ParseArray(depth + 1);
            case '"':
                return Json(ParseString());
            case 't':
                Word("true");
                return Json(true);
            case 'f':
                Word("false");
                return Json(false);
            case 'n':
                Word("null");
                return Json(nullptr);
            default:
                if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) return ParseNumber();
                Fail(fmt::format("expected a value, got {}", Got()));
        }
    }

    void Word(std::string_view word) {
        if (m_text.substr(m_pos, word.size()) != word) Fail(fmt::format("expected a value, got {}", Got()));
        m_pos += word.size();
    }

    void CheckDepth(int depth) const {
        if (depth > ContentJson::kMaxDepth)
            Fail(fmt::format("values nest deeper than {} levels", ContentJson::kMaxDepth));
    }

    Json ParseObject(int depth) {
        CheckDepth(depth);
        ++m_pos;  // '{'
        Json object = Json::object();
        SkipSpace();
        if (Peek() == '}') {
            ++m_pos;
            return object;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"') Fail(fmt::format("expected a key in double quotes, got {}", Got()));
            std::string key = ParseString();
            Expect(':', "':' after the key");
            m_path.push_back({key, 0, false});
            std::optional<Json> value = ParseMember(depth);
            m_path.pop_back();
            if (value)
                object[key] = std::move(*value);
            else
                object.erase(key);  // an earlier value of the same key would otherwise survive
            SkipSpace();
            if (Peek() == ',') {
                ++m_pos;
                continue;
            }
            if (Peek() == '}') {
                ++m_pos;
                return object;
            }
            Fail(fmt::format("expected ',' or '}}' after a member, got {}", Got()));
        }
    }

    Json ParseArray(int depth) {
        CheckDepth(depth);
        ++m_pos;  // '['
        Json array = Json::array();
        SkipSpace();
        if (Peek() == ']') {
            ++m_pos;
            return array;
        }
        for (size_t index = 0;; ++index) {
            m_path.push_back({{}, index, true});
            std::optional<Json> value = ParseMember(depth);
            m_path.pop_back();
            array.push_back(value ? std::move(*value) : Json(nullptr));
            SkipSpace();
            if (Peek() == ',') {
                ++m_pos;
                continue;
            }
            if (Peek() == ']') {
                ++m_pos;
                return array;
            }
            Fail(fmt::format("expected ',' or ']' after an element, got {}", Got()));
        }
    }

    // A member's value, or nullopt for a number out of range (reported here).
    std::optional<Json> ParseMember(int depth) {
        SkipSpace();
        if (Peek() == '-' || (Peek() >= '0' && Peek() <= '9')) {
            const size_t start = m_pos;
            Json number = ParseNumber();
            if (number.is_discarded()) {
                const std::string_view token = m_text.substr(start, m_pos - start);
                m_report.Add(
                    m_file, Pointer(),
                    fmt::format(
                        "expected a number a double can hold, got {} (out of range); the value is "
                        "left out",
                        token.size() > 40 ? std::string(token.substr(0, 40)) + "..." : std::string(token)));
                return std::nullopt;
            }
            return number;
        }
        return ParseValue(depth);
    }

    // A discarded value marks a number out of range.
    Json ParseNumber() {
        const size_t start = m_pos;
        const bool negative = Peek() == '-';
        if (negative) ++m_pos;
        auto digits = [&] {
            const size_t from = m_pos;
            while (!AtEnd() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') ++m_pos;
            return m_pos - from;
        };
        const size_t intStart = m_pos;
        const size_t intDigits = digits();
        if (intDigits == 0) Fail(fmt::format("expected a digit, got {}", Got()));
        if (intDigits > 1 && m_text[intStart] == '0') {
            m_pos = intStart + 1;
            Fail("a number may not start with 0 followed by more digits");
        }
        bool isInteger = true;
        if (Peek() == '.') {
            ++m_pos;
            isInteger = false;
            if (digits() == 0) Fail(fmt::format("expected a digit after '.', got {}", Got()));
        }
        long long exponent = 0;
        if (Peek() == 'e' || Peek() == 'E') {
            ++m_pos;
            isInteger = false;
            bool expNegative = false;
            if (Peek() == '+' || Peek() == '-') expNegative = m_text[m_pos++] == '-';
            const size_t expStart = m_pos;
            if (digits() == 0) Fail(fmt::format("expected a digit in the exponent, got {}", Got()));
            for (size_t i = expStart; i < m_pos && exponent < 100000; ++i)
                exponent = exponent * 10 + (m_text[i] - '0');
            if (expNegative) exponent = -exponent;
        }
        const std::string_view token = m_text.substr(start, m_pos - start);
        if (isInteger) {
            if (negative) {
                int64_t v = 0;
                auto r = std::from_chars(token.data(), token.data() + token.size(), v);
                if (r.ec == std::errc()) return Json(v);
            } else {
                uint64_t v = 0;
                auto r = std::from_chars(token.data(), token.data() + token.size(), v);
                if (r.ec == std::errc()) return Json(v);
            }
        }
        double d = 0.0;
        auto r = std::from_chars(token.data(), token.data() + token.size(), d);
        if (r.ec == std::errc() && std::isfinite(d)) return Json(d);
        // Out of range: too large, or too small. The decimal magnitude of the leading digits plus the
        // exponent tells which (from_chars leaves d unset).
        size_t lead = 0;  // significant digits before the point
        size_t i = intStart;
        while (i < intStart + intDigits && m_text[i] == '0') ++i;
        lead = intStart + intDigits - i;
        if (lead == 0) {
            // 0.000ddd: count the zeros after the point
            size_t j = intStart + intDigits;
            long long zeros = 0;
            if (j < m_pos && m_text[j] == '.') {
                ++j;
                while (j < m_pos && m_text[j] == '0') {
                    ++zeros;
                    ++j;
                }
            }
            if (exponent - zeros < 0) return Json(negative ? -0.0 : 0.0);
        } else if (exponent + (long long)lead <= 0) {
            return Json(negative ? -0.0 : 0.0);
        }
        return Json(nlohmann::json::value_t::discarded);
    }

    std::string ParseString() {
        ++m_pos;  // opening quote
        std::string out;
        for (;;) {
            if (AtEnd()) Fail("a string is never closed");
            const auto c = static_cast<unsigned char>(m_text[m_pos]);
            if (c == '"') {
                ++m_pos;
                return out;
            }
            if (c < 0x20)
                Fail(fmt::format("a control character (0x{:02x}) inside a string must be escaped", c));
            if (c == '\\') {
                ++m_pos;
                if (AtEnd()) Fail("a string is never closed");
                const char e = m_text[m_pos++];
                switch (e) {
                    case '"':
                        out += '"';
                        break;
                    case '\\':
                        out += '\\';
                        break;
                    case '/':
                        out += '/';
                        break;
                    case 'b':
                        out += '\b';
                        break;
                    case 'f':
                        out += '\f';
                        break;
                    case 'n':
                        out += '\n';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'u': {
                        uint32_t code = Hex4();
                        if (code >= 0xD800 && code <= 0xDBFF) {
                            if (m_text.substr(m_pos, 2) != "\\u") Fail("a \\u surrogate must come in a pair");
                            m_pos += 2;
                            const uint32_t low = Hex4();
                            if (low < 0xDC00 || low > 0xDFFF) Fail("a \\u surrogate must come in a pair");
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        } else if (code >= 0xDC00 && code <= 0xDFFF) {
                            Fail("a \\u surrogate must come in a pair");
                        }
                        AppendUtf8(out, code);
                        break;
                    }
                    default:
                        --m_pos;
                        Fail(fmt::format("unknown escape \\{} in a string", e));
                }
                continue;
            }
            if (c < 0x80) {
                // A run of plain characters goes in at once.
                size_t end = m_pos + 1;
                while (end < m_text.size()) {
                    const auto d = static_cast<unsigned char>(m_text[end]);
                    if (d < 0x20 || d >= 0x80 || d == '"' || d == '\\') break;
                    ++end;
                }
                out.append(m_text.data() + m_pos, end - m_pos);
                m_pos = end;
                continue;
            }
            // One UTF-8 sequence, checked fully (the JSON library refuses to write anything else).
            size_t length = 0;
            uint32_t code = 0;
            if ((c & 0xE0) == 0xC0) {
                length = 2;
                code = c & 0x1F;
            } else if ((c & 0xF0) == 0xE0) {
                length = 3;
                code = c & 0x0F;
            } else if ((c & 0xF8) == 0xF0) {
                length = 4;
                code = c & 0x07;
            } else {
                Fail("a string holds bytes that are not UTF-8");
            }
            if (m_pos + length > m_text.size()) Fail("a string holds bytes that are not UTF-8");
            for (size_t k = 1; k < length; ++k) {
                const auto cc = static_cast<unsigned char>(m_text[m_pos + k]);
                if ((cc & 0xC0) != 0x80) Fail("a string holds bytes that are not UTF-8");
                code = (code << 6) | (cc & 0x3F);
            }
            const bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) ||
                                  (length == 4 && code < 0x10000);
            if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                Fail("a string holds bytes that are not UTF-8");
            out.append(m_text.substr(m_pos, length));
            m_pos += length;
        }
    }

    uint32_t Hex4() {
        if (m_pos + 4 > m_text.size()) Fail("expected four hex digits after \\u");
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = m_text[m_pos++];
            v <<= 4;
            if (h >= '0' && h <= '9')
                v |= uint32_t(h - '0');
            else if (h >= 'a' && h <= 'f')
                v |= uint32_t(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                v |= uint32_t(h - 'A' + 10);
            else {
                --m_pos;
                Fail("expected four hex digits after \\u");
            }
        }
        return v;
    }

    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    std::string_view m_text;
    const std::string& m_file;
    LoadReport& m_report;
    size_t m_pos = 0;
    std::vector<Step> m_path;
};

}  // namespace

template <class Json>
std::optional<Json> ContentJson::Parse(std::string_view text, const std::string& file, LoadReport& report) {
    return Parser<Json>(text, file, report).Run();
}

template <class Json>
std::optional<Json> ContentJson::Read(const std::string& path, LoadReport& report, const std::string& label) {
    const std::string& name = label.empty() ? path : label;
    std::string text, error;
    if (!ContentFile::Read(path, ContentFile::kMaxJsonBytes, text, error)) {
        report.Add(name, "", "the file " + error);
        return std::nullopt;
    }
    return Parse<Json>(text, name, report);
}

std::string ContentJson::Child(std::string_view pointer, std::string_view token) {
    std::string out(pointer);
    out += '/';
    for (char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string ContentJson::Child(std::string_view pointer, size_t index) {
    return fmt::format("{}/{}", pointer, index);
}

template <class Json>
std::string ContentJson::Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return fmt::format("the boolean {}", value.template get<bool>());
        case Json::value_t::string: {
            std::string s = value.template get<std::string>();
            if (s.size() > 40) s = s.substr(0, 40) + "...";
            return fmt::format("the string \"{}\"", s);
        }
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return fmt::format("the number {}", value.dump());
        case Json::value_t::array:
            return fmt::format("an array of {}", value.size());
        case Json::value_t::object:
            return "an object";
        default:
            return "a value of an unexpected kind";
    }
}

template <class Json>
std::optional<int64_t> ContentJson::Integer(const Json& value, int64_t lo, int64_t hi) {
    if (value.is_number_unsigned()) {
        const uint64_t u = value.template get<uint64_t>();
        if (hi < 0 || u > uint64_t(hi)) return std::nullopt;
        const auto v = int64_t(u);
        return v >= lo ? std::optional<int64_t>(v) : std::nullopt;
    }
    if (value.is_number_integer()) {
        const int64_t v = value.template get<int64_t>();
        return v >= lo && v <= hi ? std::optional<int64_t>(v) : std::nullopt;
    }
    return std::nullopt;
}

template <class Json>
std::optional<double> ContentJson::Number(const Json& value, double lo, double hi) {
    if (!value.is_number()) return std::nullopt;
    const double v = value.template get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return v;
}

#define SLIPWAY_CONTENT_JSON(J)                                                                          \
    template std::optional<J> ContentJson::Parse<J>(std::string_view, const std::string&, LoadReport&);  \
    template std::optional<J> ContentJson::Read<J>(const std::string&, LoadReport&, const std::string&); \
    template std::string ContentJson::Describe<J>(const J&);                                             \
    template std::optional<int64_t> ContentJson::Integer<J>(const J&, int64_t, int64_t);                 \
    template std::optional<double> ContentJson::Number<J>(const J&, double, double);
SLIPWAY_CONTENT_JSON(nlohmann::json)
SLIPWAY_CONTENT_JSON(nlohmann::ordered_json)
#undef SLIPWAY_CONTENT_JSON

}  // namespace slipway
