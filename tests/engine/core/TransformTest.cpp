// Transform conventions: Euler order and read-back range, hierarchy, own-frame moves, re-parenting.
#include <gtest/gtest.h>

#include "engine/core/World.hpp"

using namespace slipway;

namespace {
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Transform, EulerRoundTripsIntoZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{-10, 0, 0}, {350, 0, 0}}, {{0, -90, 0}, {0, 270, 0}},
        {{30, 45, 60}, {30, 45, 60}}, {{0, 0, 370}, {0, 0, 10}},  {{-45, 720, -30}, {315, 0, 330}},
    };
    for (const Case& c : cases) {
        Vec3 e = math::ToEuler(math::FromEuler(c.in));
        ExpectNear(e, c.out);
        EXPECT_GE(e.x, 0.0f);
        EXPECT_LT(e.y, 360.0f);
    }
    EXPECT_FLOAT_EQ(math::Fold180(270.0f), -90.0f);
    EXPECT_FLOAT_EQ(math::Fold180(-190.0f), 170.0f);
}

TEST(Transform, EulerAppliesZThenXThenY) {
    // With (x=90, y=90): Z first (nothing), X turns forward to down, then Y turns down to down.
    Quat q = math::FromEuler({90, 90, 0});
    ExpectNear(q * math::kForward, {0, -1, 0});
    // With z=90 then y=90: right turns to up (about Z), and Y leaves up alone.
    ExpectNear(math::FromEuler({0, 90, 90}) * math::kRight, {0, 1, 0});
    // Left-handed yaw: +90 about Y turns forward (+Z) to right (+X).
    ExpectNear(math::FromEuler({0, 90, 0}) * math::kForward, {1, 0, 0});
}

TEST(Transform, HierarchyMovesAndReparenting) {
    World world;
    Object& parent = world.CreateObject("p");
    Object& child = world.CreateObject("c", &parent);
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.transform().position(), {12, 0, 0});

    // Translate in the own frame moves a world distance regardless of scale.
    child.transform().Translate({0, 0, 1});
    ExpectNear(child.transform().position(), {13, 0, 0});
    ExpectNear(child.transform().InverseTransformPoint(child.transform().TransformPoint({1, 2, 3})),
               {1, 2, 3});

    const Vec3 before = child.transform().position();
    child.SetParent(nullptr, /*worldPositionStays=*/true);
    ExpectNear(child.transform().position(), before);
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});
    child.SetParent(&parent, /*worldPositionStays=*/false);
    ExpectNear(child.transform().localPosition(), before);          // local kept, world moved
    EXPECT_NEAR(child.transform().eulerAngles().y, 180.0f, 1e-3f);  // local yaw 90 under a parent's 90
}
