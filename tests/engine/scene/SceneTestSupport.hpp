#pragma once
// A small component with one field of every kind the loader reads, for the scene tests.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/Layers.hpp"

namespace slipway::test {

// Off is -1, so a value is not its position in the list, and code that mixes up the two gives
// wrong results.
enum class Mode { Off = -1, Slow = 0, Fast = 1 };

struct Waypoint {
    Vec3 at{0.0f};
    float wait = 0;
    static void Reflect(TypeBuilder<Waypoint>& b) {
        SLIPWAY_FIELD(b, at);
        SLIPWAY_FIELD(b, wait);
    }
};

struct Probe : Component {
    std::string label;
    int count = 0;
    float speed = 1;
    bool flag = false;
    Color tint;
    Mode mode = Mode::Slow;
    Ref<Object> buddy;
    Ref<Probe> peer;
    std::vector<Waypoint> route;
    std::vector<Ref<Object>> items;
    Event onDone;
    std::vector<float> limits;
    // Starts at -1 so that a test can tell whether Receive has run. This and the two members below
    // are left out of Reflect, as they record results and are not read from files.
    int received = -1;
    int awakeCount = 0;
    std::string seenBuddyAtAwake;

    void Receive(int v) { received = v; }
    void Awake() override {
        ++awakeCount;
        if (buddy) seenBuddyAtAwake = buddy->name();
    }
    static void Reflect(ComponentBuilder<Probe>& b) {
        SLIPWAY_FIELD(b, label);
        SLIPWAY_FIELD(b, count);
        SLIPWAY_FIELD(b, limits).Range(1, 86400);
        SLIPWAY_FIELD(b, speed);
        SLIPWAY_FIELD(b, flag);
        SLIPWAY_FIELD(b, tint);
        SLIPWAY_FIELD(b, mode);
        SLIPWAY_FIELD(b, buddy);
        SLIPWAY_FIELD(b, peer);
        SLIPWAY_FIELD(b, route);
        SLIPWAY_FIELD(b, items);
        SLIPWAY_FIELD(b, onDone);
        SLIPWAY_METHOD(b, Receive);
    }
};

inline void UseTestContent() {
    ComponentRegistry::Register<Probe>("Probe");
    Content::SetRoot(SLIPWAY_TEST_DATA_DIR);
    Layers::Load();
}

}  // namespace slipway::test

template <>
struct slipway::EnumNames<slipway::test::Mode> {
    // These pairs repeat the values of Mode by hand and must be changed together with it. The
    // loader's error for an unknown name lists them in this order.
    static std::vector<EnumValue> Get() { return {{"Off", -1}, {"Slow", 0}, {"Fast", 1}}; }
};
