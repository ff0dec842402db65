// libFuzzer target: any bytes as a scene file must give errors, never a crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneDocument.hpp"
#include "engine/scene/SceneLoader.hpp"

namespace {
using namespace slipway;
// Passes each input through parsing, checking and instantiation in a World of its own. The
// component registered for it has fields of many kinds, including nested parts and references to
// its own type, so inputs that name it can reach the loader's handling of them. Input that does
// not parse stops there, while a parsed document is instantiated whatever Check reported.
enum class Kind { A = 0, B = 1 };
struct Part {
    Vec3 at{0.0f};
    std::vector<int> ids;
    static void Reflect(TypeBuilder<Part>& b) {
        SLIPWAY_FIELD(b, at);
        SLIPWAY_FIELD(b, ids);
    }
};
struct Everything : Component {
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Vec2 v2{0.0f};
    Quat q{1, 0, 0, 0};
    Color c;
    Kind k = Kind::A;
    Ref<Object> o;
    Ref<Everything> e;
    std::vector<Part> parts;
    Event ev;
    void Hit(int) {}
    static void Reflect(ComponentBuilder<Everything>& bd) {
        SLIPWAY_FIELD(bd, b);
        SLIPWAY_FIELD(bd, i);
        SLIPWAY_FIELD(bd, f);
        SLIPWAY_FIELD(bd, s);
        SLIPWAY_FIELD(bd, v2);
        SLIPWAY_FIELD(bd, q);
        SLIPWAY_FIELD(bd, c);
        SLIPWAY_FIELD(bd, k);
        SLIPWAY_FIELD(bd, o);
        SLIPWAY_FIELD(bd, e);
        SLIPWAY_FIELD(bd, parts);
        SLIPWAY_FIELD(bd, ev);
        SLIPWAY_METHOD(bd, Hit);
    }
};
}  // namespace

template <>
struct slipway::EnumNames<Kind> {
    // These numbers repeat the values of Kind and must change with them.
    static std::vector<EnumValue> Get() { return {{"A", 0}, {"B", 1}}; }
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initializer runs on the first call only, so the type is registered once for the
    // whole process and not once per input.
    static bool once = [] {
        Log::SetLevel(LogLevel::Off);
        ComponentRegistry::Register<Everything>("Everything");
        return true;
    }();
    (void)once;
    // The size is passed explicitly because the input has no terminating zero and may contain zero
    // bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    World world;
    LoadReport report;
    report.logErrors = false;
    auto doc = SceneDocument::FromString(text, "fuzz.json", report);
    if (doc) {
        SceneLoader::Check(world, *doc, report);
        SceneLoader::Instantiate(world, *doc, report);
    }
    return 0;
}
