// The one content JSON reader: what loses a file, what loses only a value, and the pointer each error names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/ContentJson.hpp"

namespace slipway {
namespace {

std::string Nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"children\":[";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

TEST(ContentJson, ValuesOutOfRangeLoseOnlyThemselves) {
    struct Case {
        const char* text;
        const char* pointer;  // of the one error
        const char* kept;     // a value of the file that still loads, as dumped
    } cases[] = {
        {R"({"metallic": 1e400, "roughness": 0.5})", "/metallic", R"({"roughness":0.5})"},
        {R"({"a": {"b": -1e400}, "c": 1})", "/a/b", R"({"a":{},"c":1})"},
        {R"({"keys": [[0, 1], [1e999, 2]]})", "/keys/1/0", R"({"keys":[[0,1],[null,2]]})"},
        {R"({"x~/y": 123456789e400})", "/x~0~1y", R"({})"},
        // A later valid value of the same key is kept; a later bad one drops the earlier.
        {R"({"k": 1e400, "k": 2})", "/k", R"({"k":2})"},
        {R"({"k": 2, "k": 1e400})", "/k", R"({})"},
    };
    for (const Case& c : cases) {
        LoadReport report;
        report.logErrors = false;
        auto doc = ContentJson::Parse<nlohmann::json>(c.text, "m.json", report);
        ASSERT_TRUE(doc) << c.text;
        ASSERT_EQ(report.Errors().size(), 1u) << c.text;
        EXPECT_EQ(report.Errors()[0].file, "m.json");
        EXPECT_EQ(report.Errors()[0].pointer, c.pointer) << c.text;
        EXPECT_NE(report.Errors()[0].message.find("out of range"), std::string::npos);
        EXPECT_EQ(doc->dump(), c.kept) << c.text;
    }
}

TEST(ContentJson, NumbersReadAsTheirKind) {
    LoadReport report;
    auto doc = ContentJson::Parse<nlohmann::json>(
        R"({"tiny": 1e-400, "neg": -0.0000e-999, "big": 18446744073709551616, "u": 18446744073709551615,
            "i": -9223372036854775808, "f": 2.5E+3, "z": 0})",
        "n.json", report);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(report.Ok());
    EXPECT_EQ((*doc)["tiny"].get<double>(), 0.0);
    EXPECT_EQ((*doc)["neg"].get<double>(), 0.0);
    EXPECT_TRUE((*doc)["big"].is_number_float());
    EXPECT_EQ((*doc)["u"].get<uint64_t>(), 18446744073709551615ull);
    EXPECT_EQ((*doc)["i"].get<int64_t>(), INT64_MIN);
    EXPECT_EQ((*doc)["f"].get<double>(), 2500.0);
    EXPECT_TRUE((*doc)["z"].is_number_unsigned());
}

TEST(ContentJson, BrokenFilesAreLostWithLineColumnAndPointer) {
    struct Case {
        std::string text;
        const char* pointer;
        const char* fragment;
    } cases[] = {
        {R"({"a": [1, 2,]})", "/a/2", "line 1, column 13: expected a value"},
        {"{\n  \"a\": 1\n  \"b\": 2}", "", "line 3, column 3: expected ',' or '}'"},
        {R"({"a": 01})", "/a", "may not start with 0"},
        {R"({"a": "\x"})", "/a", "unknown escape"},
        {"{\"a\": \"\xC0\xAF\"}", "/a", "not UTF-8"},
        {"{\"a\": \"\xED\xA0\x80\"}", "/a", "not UTF-8"},
        {R"({"a": "\uD800"})", "/a", "surrogate"},
        {"{\"a\": \"tab\there\"}", "/a", "control character"},
        {R"({"a": 1} x)", "", "end of the file"},
        {"/* never closed", "", "never closed"},
        {"", "", "expected a value"},
        {R"({"a": tru})", "/a", "expected a value"},
        {Nested(129), "", "deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        LoadReport report;
        report.logErrors = false;
        EXPECT_FALSE(ContentJson::Parse<nlohmann::ordered_json>(c.text, "b.json", report)) << c.text;
        ASSERT_EQ(report.Errors().size(), 1u) << c.text;
        const LoadError& e = report.Errors()[0];
        if (std::string(c.fragment).find("deeper") == std::string::npos) {
            EXPECT_EQ(e.pointer, c.pointer) << c.text;
        }
        EXPECT_NE(e.message.find("not valid JSON"), std::string::npos) << e.ToString();
        EXPECT_NE(e.message.find(c.fragment), std::string::npos) << e.ToString();
    }
}

TEST(ContentJson, DepthUpToTheLimitLoadsAndFarBeyondFailsWithoutOverflow) {
    LoadReport ok;
    EXPECT_TRUE(ContentJson::Parse<nlohmann::json>(Nested(128), "d.json", ok));  // 256 levels
    EXPECT_TRUE(ok.Ok());
    LoadReport deep;
    deep.logErrors = false;
    EXPECT_FALSE(ContentJson::Parse<nlohmann::json>(Nested(100000), "d.json", deep));
    ASSERT_EQ(deep.Errors().size(), 1u);
    EXPECT_EQ(deep.Errors()[0].pointer.rfind("/children/0/children/0", 0), 0u);
}

TEST(ContentJson, CommentsTextAndOrderAreKept) {
    LoadReport report;
    auto doc = ContentJson::Parse<nlohmann::ordered_json>(
        "// head\n{ /* a */ \"z\": \"\\u00e9\\ud83d\\ude00\\n\", \"a\": [true, false, null] // tail\n}",
        "c.json", report);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(report.Ok());
    EXPECT_EQ(doc->dump(), "{\"z\":\"\xC3\xA9\xF0\x9F\x98\x80\\n\",\"a\":[true,false,null]}");
}

TEST(ContentJson, IntegerAndNumberHoldTheirRange) {
    using J = nlohmann::json;
    EXPECT_EQ(ContentJson::Integer(J(4294967297ull), 0, 31), std::nullopt);  // not layer 1
    EXPECT_EQ(ContentJson::Integer(J(-1), 0, 31), std::nullopt);
    EXPECT_EQ(ContentJson::Integer(J(31), 0, 31), 31);
    EXPECT_EQ(ContentJson::Integer(J(3.0), 0, 31), std::nullopt);  // whole numbers are written whole
    EXPECT_EQ(ContentJson::Integer(J("3"), 0, 31), std::nullopt);
    EXPECT_EQ(ContentJson::Number(J(1e30), 1, 86400), std::nullopt);
    EXPECT_EQ(ContentJson::Number(J(600), 1, 86400), 600.0);
    EXPECT_EQ(ContentJson::Number(J(true), 0, 1), std::nullopt);
}

}  // namespace
}  // namespace slipway
