// libFuzzer target: any bytes as the input map give errors and a usable (maybe empty) map.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/input/InputMap.hpp"
#include "engine/input/InputState.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace slipway;
    static bool once = [] {
        Log::SetLevel(LogLevel::Off);
        return true;
    }();
    (void)once;
    InputMap map = InputMap::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    InputState state;
    state.SetMap(std::move(map));
    for (const auto& a : state.Map().Axes()) (void)state.GetAxis(a.name);
    return 0;
}
