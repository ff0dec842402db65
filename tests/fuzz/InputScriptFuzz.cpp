// libFuzzer target: any bytes as a --script timeline are refused with errors or play without harm.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/input/InputMap.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/input/InputState.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace slipway;
    static const InputMap map = [] {
        Log::SetLevel(LogLevel::Off);
        return InputMap::Parse(R"({ "axes": { "Horizontal": { "positive": ["D"], "negative": ["A"] } },
                                    "buttons": { "Submit": { "keys": ["Return"] } } })",
                               "map.json");
    }();
    auto script =
        InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", &map);
    if (script) {
        InputState state;
        state.SetMap(map);
        for (int frame = 0; frame < 30 && !script->Finished(); ++frame) script->Apply(frame / 10.0, state);
    }
    return 0;
}
