#include "engine/input/InputMap.hpp"
#include "engine/input/InputState.hpp"
#include "engine/input/Key.hpp"

#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace slipway {
namespace {

TEST(InputMapFile, BadEntriesAreNamedByPointerAndTheRestLoads) {
    LogCapture log;
    const InputMap map = InputMap::Parse(R"({
        // comments are allowed
        "axes": {
            "Horizontal": { "positive": ["D", "Rght", "Right"], "negative": "A", "gravity": "fast" },
            "Vertical": { "positive": "W", "gamepadAxis": "lefty", "invert": true, "sensitvity": 3 },
            "Broken": 7,
            "Mouse X": { "mouse": "z", "mouseScale": 0.5 },
            "Dead": { "gamepadAxis": "leftx", "deadZone": 1.5 }
        },
        "buttons": {
            "Submit": { "keys": "Return", "gamepad": ["a", "triangle"] },
            "Cancel": "Escape"
        },
        "acelerometer": {}
    })",
                                         "input.json");

    struct Want {
        const char* pointer;
        const char* says;
    };
    const Want wants[] = {
        {"input.json:/axes/Horizontal/positive/1:", "expected a key name"},
        {"input.json:/axes/Horizontal/gravity:",
         "expected a number from 0 to 1000000, got the string \"fast\""},
        {"input.json:/axes/Vertical/sensitvity:", "unknown entry, expected one of positive"},
        {"input.json:/axes/Broken:", "got the number 7; axis skipped"},
        {"input.json:/axes/Mouse X/mouse:", "expected \"x\", \"y\" or \"scrollwheel\""},
        {"input.json:/axes/Dead/deadZone:", "keeps the default 0.15"},
        {"input.json:/buttons/Submit/gamepad/1:", "expected a gamepad button name"},
        {"input.json:/buttons/Cancel:", "expected an object with \"keys\" and \"gamepad\""},
        {"input.json:/acelerometer:", "unknown entry"},
    };
    for (const Want& w : wants) {
        bool found = false;
        for (const auto& line : log.Lines())
            found =
                found || (line.level == LogLevel::Error && line.text.find(w.pointer) != std::string::npos &&
                          line.text.find(w.says) != std::string::npos);
        EXPECT_TRUE(found) << "no error line with \"" << w.pointer << "\" and \"" << w.says << "\"";
    }
    EXPECT_EQ(map.ErrorCount(), int(std::size(wants)));
    EXPECT_EQ(log.Lines().size(), std::size(wants));

    // Only the bad pieces are gone.
    const AxisBinding* h = map.FindAxis("Horizontal");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->positive, (std::vector<Key>{Key::D, Key::Right}));
    EXPECT_EQ(h->negative, (std::vector<Key>{Key::A}));
    EXPECT_EQ(h->gravity, 0.0f);
    const AxisBinding* v = map.FindAxis("Vertical");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->gamepadAxis, GamepadAxis::LeftY);
    EXPECT_TRUE(v->invert);
    EXPECT_EQ(map.FindAxis("Broken"), nullptr);
    ASSERT_NE(map.FindAxis("Mouse X"), nullptr);
    EXPECT_EQ(map.FindAxis("Mouse X")->mouseScale, 0.5f);
    EXPECT_EQ(map.FindAxis("Dead")->deadZone, 0.15f);
    const ButtonBinding* submit = map.FindButton("Submit");
    ASSERT_NE(submit, nullptr);
    EXPECT_EQ(submit->gamepad, (std::vector<GamepadButton>{GamepadButton::A}));
    EXPECT_EQ(map.FindButton("Cancel"), nullptr);

    // And what did load works.
    InputState s(map);
    s.BeginFrame(0);
    s.OnKey(Key::Right, true);
    EXPECT_FLOAT_EQ(s.GetAxis("Horizontal"), 1.0f);
}

TEST(InputMapFile, UnreadableFilesBindNothing) {
    {
        LogCapture log;
        const InputMap map =
            InputMap::Parse("{\n  \"axes\": {\n    \"H\": { \"positive\": \"D\" \n  }\n", "bad.json");
        EXPECT_TRUE(log.Contains("bad.json:/axes: not valid JSON at line 5, column 1"));
        EXPECT_TRUE(map.Axes().empty());
        EXPECT_FALSE(map.IsLoaded());
    }
    {
        LogCapture log;
        const InputMap map = InputMap::Load(std::string(SLIPWAY_TEST_DATA_DIR) + "/no-such-file.json");
        EXPECT_TRUE(log.Contains("no-such-file.json:/: the file cannot be opened"));
        EXPECT_EQ(map.ErrorCount(), 1);
    }
}

TEST(InputMapFile, ShippedMapLoadsCleanAndBindsTheGamesAxes) {
    LogCapture log;
    const InputMap map = InputMap::Load(std::string(SLIPWAY_CONTENT_DIR) + "/input.json");
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
    EXPECT_EQ(map.ErrorCount(), 0);
    for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel",
                             "CraneRotate", "CraneExtend", "CraneHoist", "CraneBoom", "CraneClaw"}) {
        const AxisBinding* a = map.FindAxis(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(!a->positive.empty() || a->gamepadAxis || a->mouse != MouseAxis::None) << name;
    }
    EXPECT_TRUE(map.AccelerometerX().has_value());

    // Crane axes sit on spare keys: no key moves two axes at once.
    std::vector<Key> used;
    auto take = [&](const AxisBinding& a) {
        for (const auto* keys : {&a.positive, &a.negative})
            for (Key k : *keys) {
                EXPECT_EQ(std::count(used.begin(), used.end(), k), 0)
                    << KeyName(k) << " bound twice, again in " << a.name;
                used.push_back(k);
            }
    };
    for (const AxisBinding& a : map.Axes()) take(a);
    // The desktop tilt stands in for steering, so its x shares the steering keys and nothing else.
    if (const auto& x = map.AccelerometerX()) {
        const AxisBinding* steer = map.FindAxis("Horizontal");
        ASSERT_NE(steer, nullptr);
        AxisBinding own = *x;
        for (auto* keys : {&own.positive, &own.negative})
            std::erase_if(*keys, [&](Key k) {
                return std::count(steer->positive.begin(), steer->positive.end(), k) +
                           std::count(steer->negative.begin(), steer->negative.end(), k) >
                       0;
            });
        take(own);
        for (Key k : steer->positive)
            EXPECT_EQ(std::count(x->negative.begin(), x->negative.end(), k), 0)
                << KeyName(k) << " tilts the other way";
    }
    if (map.AccelerometerY()) take(*map.AccelerometerY());

    InputState s(map);
    s.BeginFrame(0);
    s.OnKey(Key::Escape, true);
    EXPECT_TRUE(s.GetButtonDown("Cancel"));
}

TEST(InputKeyNames, NamesAndAliasesRoundTrip) {
    struct Case {
        const char* name;
        Key key;
    };
    const Case cases[] = {
        {"Escape", Key::Escape},
        {"escape", Key::Escape},
        {"W", Key::W},
        {"w", Key::W},
        {"Left", Key::Left},
        {"Space", Key::Space},
        {"F1", Key::F1},
        {"F12", Key::F12},
        {"Left Ctrl", Key::LeftControl},
        {"Keypad +", Key::KeypadPlus},
        {"Return", Key::Return},
        {"Enter", Key::Return},
        {"1", Key::Digit1},
        {"-", Key::Minus},
        {"Mouse0", Key::Mouse0},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
    for (const char* bad : {"", "Lft", "Escape2", "F13", "a very long name that cannot be a key at all"})
        EXPECT_EQ(KeyFromName(bad), std::nullopt) << bad;

    // Every named code comes back from its own name (catches a table entry pointing at the wrong key).
    int named = 0;
    for (int k = 1; k < kKeyCount; ++k) {
        const std::string_view name = KeyName(Key(k));
        if (name.empty()) continue;
        ++named;
        EXPECT_EQ(KeyFromName(name), Key(k)) << name;
    }
    EXPECT_GT(named, 100);
}

}  // namespace
}  // namespace slipway
