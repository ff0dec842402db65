#include "engine/input/InputScript.hpp"

#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace slipway {
namespace {

constexpr double kStep = 1.0 / 60.0;

// Declares names without binding anything to them, which is enough for name checks; any value
// these axes show comes from a script. The name "map.json" turns up in the messages about
// undeclared names.
InputMap TestMap() {
    return InputMap::Parse(R"({"axes": {"Horizontal": {}, "CraneHoist": {}}, "buttons": {"Submit": {}}})",
                           "map.json");
}

class InputScriptTimeline : public ::testing::Test {
protected:
    // A resolver left behind would reach later tests, and the missing-target test depends on none
    // being installed.
    void TearDown() override { InputScript::SetTargetResolver(nullptr); }

    // Runs frames 0 … last at 60 per second, calling see(frame) after each frame's input.
    template <typename F>
    void Run(InputScript& script, int last, F&& see) {
        // Apply comes after BeginFrame so that its presses and releases belong to the frame that
        // see then inspects.
        for (int frame = 0; frame <= last; ++frame) {
            // Starting at 100 rather than 0 shows that entry times count from the first Apply and
            // not from the absolute clock.
            const double t = 100.0 + frame * kStep;  // the script's clock starts at its first frame
            state.BeginFrame(t);
            script.Apply(t, state);
            see(frame);
        }
    }

    // Must stay above state, which is built from it; members are initialised in the order they are
    // declared.
    InputMap map = TestMap();
    InputState state{map};
};

TEST_F(InputScriptTimeline, EntriesApplyInOrderAtTheirFrames) {
    InputScript::SetTargetResolver([](std::string_view name) -> std::optional<glm::vec2> {
        if (name == "PauseButton") return glm::vec2(300, 400);
        return std::nullopt;
    });
    auto script = InputScript::Parse(R"({ "events": [
        { "time": 0.5, "do": "axis", "name": "Horizontal", "value": 1 },
        { "frame": 3, "do": "tap", "key": "Escape" },
        { "time": 0.1, "do": "release", "button": "Submit" },
        { "frame": 5, "do": "press", "button": "Submit" },
        { "frame": 8, "do": "pointerDown", "target": "PauseButton" },
        { "frame": 9, "do": "pointerMove", "position": [310, 405] },
        { "frame": 10, "do": "pointerUp" },
        { "time": 0.2, "do": "acceleration", "value": [0.5, 0, -0.8] },
        { "time": 0.51, "do": "axis", "name": "Horizontal", "value": -0.25 },
        { "time": 0.505, "do": "axis", "name": "Horizontal", "value": 0.75 },
        { "time": 1.0, "do": "quit" },
        { "time": 1.0, "do": "axis", "name": "Horizontal", "value": 0.5 }
    ]})",
                                     "run.json", &map);
    ASSERT_TRUE(script);

    std::vector<std::string> seen;
    auto note = [&](int frame, const std::string& what) {
        seen.push_back(std::to_string(frame) + " " + what);
    };
    float lastAxis = 0.0f;
    bool wasTilted = false, quit = false;
    Run(*script, 70, [&](int frame) {
        if (state.GetKeyDown(Key::Escape)) note(frame, "Escape down");
        if (state.GetKeyUp(Key::Escape)) note(frame, "Escape up");
        if (state.GetButtonDown("Submit")) note(frame, "Submit down");
        if (state.GetButtonUp("Submit")) note(frame, "Submit up");
        for (const Pointer& p : state.Pointers())
            if (p.phase != PointerPhase::Stationary)
                note(frame, fmt::format("pointer {} phase {} at {},{}", p.id, int(p.phase), p.position.x,
                                        p.position.y));
        const bool tilted = state.Acceleration() != glm::vec3(0, 0, -1);
        if (tilted != wasTilted) note(frame, "tilt");
        wasTilted = tilted;
        const float axis = state.GetAxis("Horizontal");
        if (axis != lastAxis) note(frame, fmt::format("Horizontal {}", axis));
        lastAxis = axis;
        if (script->QuitRequested() != quit) note(frame, "quit");
        quit = script->QuitRequested();
    });

    const std::vector<std::string> want = {
        "3 Escape down",
        "4 Escape up",
        "5 Submit down",
        "6 Submit up",  // 0.1 s is frame 6
        "8 pointer 0 phase 0 at 300,400",
        "9 pointer 0 phase 1 at 310,405",
        "10 pointer 0 phase 3 at 310,405",
        "12 tilt",
        "30 Horizontal 1",
        "31 Horizontal -0.25",  // 0.505 then 0.51 in the same frame: time order, not file order
        "60 quit",              // and nothing after the quit applies
    };
    EXPECT_EQ(seen, want);
    EXPECT_TRUE(script->Finished());
    EXPECT_EQ(script->RuntimeErrors(), 0);
}

TEST_F(InputScriptTimeline, MissingTargetIsLoggedAndSkipped) {
    auto script = InputScript::Parse(
        R"({"events": [{"frame": 0, "do": "pointerDown", "target": "Nowhere"}]})", "run.json");
    ASSERT_TRUE(script);
    LogCapture log;
    Run(*script, 1, [](int) {});
    EXPECT_TRUE(
        log.Contains("run.json:/events/0/target: no UI target resolver is installed to find \"Nowhere\""));
    EXPECT_EQ(script->RuntimeErrors(), 1);
    EXPECT_TRUE(state.Pointers().empty());
}

TEST(InputScriptFile, BadScriptsAreRefusedWhole) {
    struct Case {
        const char* text;
        const char* error;
    };
    const InputMap map = TestMap();
    const Case cases[] = {
        {R"({"events": [ {"time": 1, "do": "quit"} ])", "bad.json:/: not valid JSON at line 1, column 41"},
        {R"([])", "bad.json:/: expected an object with an \"events\" array, got an array"},
        {R"({"events": {}})", "bad.json:/events: expected an array of entries, got an object"},
        // Found by fuzzing: a field left out (here "value", its key mistyped) was read past the entry's end.
        {R"({"events": [{"time": 0, "do": "axis", "name": "Horizontal", " value": 1}]})",
         "bad.json:/events/0/value: expected a finite number, got null"},
        {R"({"events": [{"time": 0, "do": "axis", "value": 1}]})",
         "bad.json:/events/0/name: expected a non-empty name"},
        {R"({"events": [{"time": 0, "do": "acceleration"}]})",
         "bad.json:/events/0/value: expected an array of 3"},
        {R"({"events": [{"time": 0, "do": "axis", "name": "Horizontal", "value": 1e300}]})",
         "bad.json:/events/0/value: expected a finite number"},
        {R"({"events": [{"time": 0, "do": "axis", "name": "Horizontal", "value": 1e400}]})",
         "bad.json:/events/0/value: expected a number a double can hold"},
        {R"({"events": [], "speed": 2})", "bad.json:/speed: expected only \"events\""},
        {R"({"events": [{"do": "quit"}]})", "bad.json:/events/0: expected exactly one of \"time\""},
        {R"({"events": [{"time": 1, "frame": 2, "do": "quit"}]})",
         "bad.json:/events/0: expected exactly one of"},
        {R"({"events": [{"time": -1, "do": "quit"}]})",
         "/events/0/time: expected a number of seconds >= 0, got the number -1"},
        {R"({"events": [{"frame": 1.5, "do": "quit"}]})",
         "/events/0/frame: expected a whole frame number >= 0"},
        {R"({"events": [{"frame": 1, "do": "jump"}]})", "/events/0/do: expected one of \"axis\""},
        {R"({"events": [{"frame": 1}]})", "/events/0: missing \"do\""},
        {R"({"events": [{"frame": 1, "do": "tap", "key": "Escpe"}]})", "/events/0/key: expected a key name"},
        {R"({"events": [{"frame": 1, "do": "tap"}]})", "/events/0: expected exactly one of \"key\""},
        {R"({"events": [{"frame": 1, "do": "press", "button": "Sumbit"}]})",
         "/events/0/button: button \"Sumbit\" is not declared in map.json"},
        {R"({"events": [{"frame": 1, "do": "axis", "name": "Horizontal", "value": "1"}]})",
         "/events/0/value: expected a finite number, got the string \"1\""},
        {R"({"events": [{"frame": 1, "do": "axis", "name": "Horizontl", "value": 1}]})",
         "/events/0/name: axis \"Horizontl\" is not declared"},
        {R"({"events": [{"frame": 1, "do": "axis", "name": "Horizontal", "value": 1, "writer": 3}]})",
         "/events/0/writer: unknown field for \"do\": \"axis\""},
        {R"({"events": [{"frame": 1, "do": "pointerDown"}]})",
         "/events/0: expected \"position\" ([x, y] in pixels)"},
        {R"({"events": [{"frame": 1, "do": "pointerDown", "position": [1, 2, 3]}]})",
         "/events/0/position: expected an array of 2 finite numbers"},
        {R"({"events": [{"frame": 1, "do": "pointerUp", "pointer": 10}]})",
         "/events/0/pointer: expected a pointer number from 0 to 9"},
        {R"({"events": [{"frame": 1, "do": "acceleration", "value": [0, 1]}]})",
         "/events/0/value: expected an array of 3 finite numbers"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // A good entry next to the bad one: the whole file is still refused.
        EXPECT_FALSE(InputScript::Parse(c.text, "bad.json", &map)) << c.text;
        EXPECT_TRUE(log.Contains(c.error))
            << c.text << "\n  first line: " << (log.Lines().empty() ? "" : log.Lines()[0].text);
        EXPECT_TRUE(log.Contains("refused")) << c.text;
    }

    // Several problems are all reported before the refusal.
    LogCapture log;
    EXPECT_FALSE(InputScript::Parse(R"({"events": [{"frame": 0, "do": "quit"}, {"time": "x", "do": "quit"},
                                                   {"frame": 2, "do": "tap", "key": "Nope"}]})",
                                    "bad.json"));
    EXPECT_TRUE(log.Contains("/events/1/time"));
    EXPECT_TRUE(log.Contains("/events/2/key"));
    EXPECT_TRUE(log.Contains("bad.json: input script refused (2 errors)"));
}

TEST(InputScriptFile, LoadsFromDisk) {
    const std::string path = std::string(SLIPWAY_BINARY_DIR) + "/input-script-test.json";
    std::ofstream(path)
        << R"({ "events": [ { "frame": 0, "do": "tap", "key": "F1" } ] } // trailing comment)";
    auto script = InputScript::Load(path);
    ASSERT_TRUE(script);
    InputState s;
    s.BeginFrame(0);
    script->Apply(0, s);
    EXPECT_TRUE(s.GetKeyDown(Key::F1));

    LogCapture log;
    EXPECT_FALSE(InputScript::Load(path + ".missing"));
    EXPECT_TRUE(log.Contains(".missing:/: the file cannot be opened"));
}

}  // namespace
}  // namespace slipway
