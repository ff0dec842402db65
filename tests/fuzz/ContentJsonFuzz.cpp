// libFuzzer target: the one content JSON reader. Any bytes give a value or one error; what it gives can be
// written out and read back to the same value (so no string it keeps is invalid UTF-8).
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ContentJson.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace slipway;
    LoadReport report;
    report.logErrors = false;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = ContentJson::Parse<nlohmann::ordered_json>(text, "fuzz.json", report);
    if (!value && report.Ok()) __builtin_trap();  // a lost file always says why
    if (value) {
        const std::string dumped = value->dump();
        LoadReport again;
        auto back = ContentJson::Parse<nlohmann::ordered_json>(dumped, "again.json", again);
        if (!back || *back != *value) __builtin_trap();
    }
    return 0;
}
