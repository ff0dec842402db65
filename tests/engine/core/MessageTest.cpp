// Named messages with an argument: only methods taking that kind of argument answer, through base types
// too, and an object without such a method is no error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/World.hpp"

using namespace slipway;

namespace {

struct Painted : Component {
    std::vector<std::string> got;
    void OnSetNewColor(Color c) { got.push_back("color " + std::to_string(c.r) + " " + std::to_string(c.a)); }
    void OnGetColor(Object* asker) {
        got.push_back("asked by " + (asker ? asker->name() : std::string("nobody")));
    }
    void Refresh() { got.push_back("refresh"); }
    static void Reflect(ComponentBuilder<Painted>& b) {
        SLIPWAY_METHOD(b, OnSetNewColor);
        SLIPWAY_METHOD(b, OnGetColor);
        SLIPWAY_METHOD(b, Refresh);
    }
};
struct PaintedMore : Painted {};

struct MessageTest : ::testing::Test {
    void SetUp() override {
        ComponentRegistry::Register<Painted>("Painted");
        ComponentRegistry::Register<PaintedMore, Painted>("PaintedMore");
    }
    World world;
};

}  // namespace

TEST_F(MessageTest, ArgumentMessagesReachOnlyMethodsOfThatArgumentKind) {
    Object* asker = &world.CreateObject("picker");
    Object* target = &world.CreateObject("cab");
    auto& direct = *target->AddComponent<Painted>();
    auto& derived = *target->AddComponent<PaintedMore>();

    EventArg color;
    color.kind = EventArg::Kind::Color;
    color.colorValue = {0.25f, 0, 0, 0.5f};
    EXPECT_TRUE(target->SendMessage("OnSetNewColor", color));
    EventArg who;
    who.kind = EventArg::Kind::Object;
    who.objectValue = Ref<Object>(asker);
    EXPECT_TRUE(target->SendMessage("OnGetColor", who));
    // Wrong kind, unknown name, and the plain message to a method that takes an argument: nobody answers.
    EXPECT_FALSE(target->SendMessage("OnGetColor", color));
    EXPECT_FALSE(target->SendMessage("Refresh", color));
    EXPECT_FALSE(target->SendMessage("OnMissing", color));
    EXPECT_FALSE(target->SendMessage("OnSetNewColor"));
    EXPECT_TRUE(target->SendMessage("Refresh", EventArg{}));

    const std::vector<std::string> expected = {"color 0.250000 0.500000", "asked by picker", "refresh"};
    EXPECT_EQ(direct.got, expected);
    EXPECT_EQ(derived.got, expected);  // found through the registered base type
}
