// Clip files: bad content is reported with file and JSON pointer and loads without the broken part;
// the shipped clips load cleanly; curves whose targets are missing are reported and skipped.
#include <filesystem>

#include "AnimTestSupport.hpp"

#include "engine/core/Asset.hpp"

using namespace slipway;
using namespace slipway::animtest;

TEST_F(AnimTest, BadClipFilesReportFilePointerAndExpectation) {
    // Every case also carries one good curve, which must survive.
    constexpr const char* kGood = R"({ "property": "position.z", "keys": [[0, 0], [1, 1]] })";
    struct Row {
        const char* curvesAndMore;  // text after `"curves": [` up to the end of the clip object
        const char* error;
        size_t curves;
        size_t events;
    };
    const Row rows[] = {
        {R"({ "property": "position.x", "keys": 3 }, GOOD ] })",
         "test.json:/curves/0/keys: expected a non-empty array", 1, 0},
        {R"({ "property": "position.x", "keys": [[0, 0], [1, 1], [0.5, 2]] }, GOOD ] })",
         "test.json:/curves/0/keys/2/0: expected key times in order, got 0.5 after 1", 1, 0},
        {R"({ "property": "position.x", "keys": [[0]] }, GOOD ] })",
         "test.json:/curves/0/keys/0: expected a key [time, value]", 1, 0},
        {R"({ "property": "positon.x", "keys": [[0, 1]] }, GOOD ] })",
         "test.json:/curves/0/property: unknown component type 'positon'", 1, 0},
        {R"({ "property": "position.w", "keys": [[0, 1]] }, GOOD ] })",
         "test.json:/curves/0/property: expected one of position.x, position.y, position.z, got the string "
         "\"position.w\"",
         1, 0},
        {R"({ "property": "Tint.color", "keys": [[0, 1]] }, GOOD ] })",
         "test.json:/curves/0/property: Tint.color is a color field", 1, 0},
        {R"({ "property": "Gauge.needle", "keys": [[0, 1]] }, GOOD ] })",
         "test.json:/curves/0/property: Gauge has no field 'needle'", 1, 0},
        {R"({ "keys": [[0, 1]] }, GOOD ] })", "test.json:/curves/0/property: missing", 1, 0},
        {R"("scale.x", GOOD ] })", "test.json:/curves/0: expected a curve object", 1, 0},
        {R"(GOOD, GOOD ] })", "test.json:/curves/1: expected one curve per property", 1, 0},
        {R"(GOOD ], "wrap": "sometimes" })", "test.json:/wrap: expected \"once\", \"loop\"", 1, 0},
        {R"(GOOD ], "length": -1 })", "test.json:/length: expected a length in seconds", 1, 0},
        {R"(GOOD ], "events": [ { "time": 0.5 }, { "time": 0.5, "method": "A" } ] })",
         "test.json:/events/0/method: expected the name", 1, 1},
        {R"(GOOD ], "length": 1, "events": [ { "time": 2, "method": "A" } ] })",
         "test.json:/events/0/time: expected a time from 0 to the clip length 1", 1, 0},
        {R"(GOOD ], "events": [ { "time": 0, "method": "A", "arg": [1] } ] })",
         "test.json:/events/0/arg: expected an int, float, bool or string", 1, 0},
        // A number out of range costs its curve, not the clip.
        {R"({ "property": "position.x", "keys": [[0, 0], [1, 1e400]] }, GOOD ] })",
         "test.json:/curves/0/keys/1/1: expected a number a double can hold, got 1e400", 1, 0},
        {R"({ "property": "position.x", "keys": [[0, 0], [1e30, 1]] }, GOOD ] })",
         "test.json:/curves/0/keys/1: expected finite numbers within", 1, 0},
        {R"(GOOD ], "events": [ { "time": 0, "method": "A", "arg": 4294967297 } ] })",
         "test.json:/events/0/arg: expected a whole number within the int range", 1, 0},
        {R"(GOOD ], "curve": [] })",
         "test.json:/curve: unknown key; expected one of name, length, wrap, curves, events", 1, 0},
    };
    for (const Row& r : rows) {
        std::string text = std::string(R"({ "name": "bad", "curves": [ )") + r.curvesAndMore;
        for (size_t at; (at = text.find("GOOD")) != std::string::npos;) text.replace(at, 4, kGood);
        SCOPED_TRACE(text);
        LogCapture log;
        auto clip = AnimationClip::Parse(text, "test.json");
        ASSERT_TRUE(clip);
        EXPECT_TRUE(log.Contains(r.error)) << (log.Lines().empty() ? "no error logged" : log.Lines()[0].text);
        EXPECT_EQ(clip->curves.size(), r.curves);
        EXPECT_EQ(clip->events.size(), r.events);
        EXPECT_EQ(clip->wrapMode, WrapMode::Once);
        EXPECT_FLOAT_EQ(clip->length, 1.0f);
    }
}

TEST_F(AnimTest, UnreadableClipFilesLoadNothing) {
    struct Row {
        const char* text;
        const char* error;
    };
    const Row rows[] = {
        {"{ \"curves\": [ ", "test.json:/curves/0: not valid JSON"},
        {"[1, 2]", "test.json: expected a clip object"},
    };
    for (const Row& r : rows) {
        LogCapture log;
        EXPECT_FALSE(AnimationClip::Parse(r.text, "test.json"));
        EXPECT_TRUE(log.Contains(r.error)) << r.text;
    }
    LogCapture log;
    EXPECT_FALSE(AssetLoaders::Load("AnimationClip", "anim/no_such_clip.json"));
    EXPECT_TRUE(log.Contains("no_such_clip.json: cannot be opened"));
}

TEST_F(AnimTest, ShippedClipsLoadWithoutErrors) {
    const std::filesystem::path dir = std::filesystem::path(SLIPWAY_CONTENT_DIR) / "anim";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        const std::string path = "anim/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        LogCapture log;
        // The cast is unchecked and relies on the type name passed to Load matching the type cast
        // to.
        auto clip = std::static_pointer_cast<AnimationClip>(AssetLoaders::Load("AnimationClip", path));
        ASSERT_TRUE(clip);
        // The message is evaluated only on failure, when there is at least one line to index.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        // A clip is played by its name, so a shipped file has to carry the same name inside as
        // outside.
        EXPECT_EQ(clip->name, entry.path().stem().string());
        EXPECT_GT(clip->length, 0.0f);
        EXPECT_FALSE(clip->curves.empty());
    }
    // Without a minimum, an empty directory would pass, since the loop would check nothing.
    EXPECT_GE(files, 3u);
}

// The first three curves parse but find no target on this rig: there is no Ghost, Arm has no Tint,
// and the Listener sits on Rig, not on Hook. The fourth rises from 0 to 1 in a second, so it reads
// 0.25 after 0.25 seconds.
TEST_F(AnimTest, CurvesWithMissingTargetsAreReportedAndSkipped) {
    auto clip = Clip(R"({ "name": "reach", "length": 1, "curves": [
        { "path": "Arm/Ghost", "property": "position.x", "keys": [[0, 0], [1, 1]] },
        { "path": "Arm", "property": "color.r", "keys": [[0, 0], [1, 1]] },
        { "path": "Arm/Hook", "property": "Listener.enabled", "keys": [[0, 1]] },
        { "path": "Arm/Hook", "property": "position.y", "keys": [[0, 0], [1, 1]] } ] })");
    // Capturing starts after the parse, so these errors come from matching the clip to the rig.
    LogCapture log;
    Build({clip});
    Step(0.25f);
    EXPECT_TRUE(log.Contains("test.json:/curves/0: no object 'Arm/Ghost' under 'Rig'"));
    EXPECT_TRUE(log.Contains("test.json:/curves/1: 'Arm' has no component with a colour field 'color'"));
    EXPECT_TRUE(log.Contains("test.json:/curves/2: 'Hook' has no Listener component"));
    EXPECT_FLOAT_EQ(hook->transform().localPosition().y, 0.25f) << "the other curves still play";

    // A target destroyed while the clip plays is left alone.
    world.Destroy(*hook);
    Step(0.25f);
    // Four frames of 0.125 have run by now, two before and two after the hook was destroyed, yet
    // each broken curve has one line, and losing the hook added none.
    EXPECT_EQ(log.Count("test.json:"), 3u) << "problems are reported once per play, not per frame";
}
