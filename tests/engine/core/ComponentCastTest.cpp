// Look-ups by component type give what dynamic_cast gives, however often they are asked and in whatever
// order: the remembered casts are per most-derived class, so a base class, an interface mixed in second
// (its subobject sits away from the component's start) and a class that is not a T all stay right the
// second and later times, on objects of different make-ups.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ComponentCast.hpp"
#include "engine/core/World.hpp"

using namespace slipway;

namespace {

struct Shape : Component {
    int sides = 0;
};
struct Square : Shape {};
struct Round : Component {};
// An interface after the component base: its subobject is not at the component's address.
struct Spinner {
    virtual ~Spinner() = default;
    double rate = 2.5;
};
struct Wheel : Round, Spinner {};
struct Fan : Square, Spinner {};

TEST(ComponentCast, EveryLookUpGivesWhatDynamicCastGives) {
    World world;
    Object& a = world.CreateObject("a");
    Object& b = world.CreateObject("b");
    a.AddComponent<Round>();
    a.AddComponent<Square>()->sides = 4;
    a.AddComponent<Wheel>();
    b.AddComponent<Wheel>();
    b.AddComponent<Fan>()->sides = 3;
    b.AddComponent<Shape>();
    for (int pass = 0; pass < 3; ++pass)
        for (Object* o : {&a, &b})
            for (size_t i = 0; i < o->componentCount(); ++i) {
                Component* c = o->GetComponentAt(i);
                SCOPED_TRACE(::testing::Message() << o->name() << " component " << i << " pass " << pass);
                EXPECT_EQ(ComponentCast<Shape>(c), dynamic_cast<Shape*>(c));
                EXPECT_EQ(ComponentCast<Square>(c), dynamic_cast<Square*>(c));
                EXPECT_EQ(ComponentCast<Round>(c), dynamic_cast<Round*>(c));
                EXPECT_EQ(ComponentCast<Wheel>(c), dynamic_cast<Wheel*>(c));
                EXPECT_EQ(ComponentCast<Fan>(c), dynamic_cast<Fan*>(c));
                EXPECT_EQ(ComponentCast<Spinner>(c), dynamic_cast<Spinner*>(c));
                const Component* k = c;
                EXPECT_EQ(ComponentCast<Spinner>(k), dynamic_cast<const Spinner*>(k));
                EXPECT_EQ(ComponentCast<Component>(c), c);
            }
    // Through the object's look-ups, in the order components were added.
    EXPECT_EQ(a.GetComponent<Shape>()->sides, 4);
    EXPECT_EQ(b.GetComponent<Shape>()->sides, 3);
    ASSERT_NE(b.GetComponent<Spinner>(), nullptr);
    EXPECT_EQ(b.GetComponent<Spinner>()->rate, 2.5);
    EXPECT_EQ(a.GetComponent<Fan>(), nullptr);
    std::vector<Spinner*> spinners;
    b.GetComponents<Spinner>(spinners);
    EXPECT_EQ(spinners.size(), 2u);
}

}  // namespace
