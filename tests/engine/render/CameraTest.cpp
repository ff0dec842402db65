// Camera projection helpers: the engine's left-handed conventions and round trips between them.
#include "engine/render/Camera.hpp"

#include <gtest/gtest.h>

namespace slipway {
namespace {

// The expected pixels below are worked out from this size: the centre is (400, 300) and the aspect
// is 4:3, so changing it means recomputing them.
constexpr glm::ivec2 kScreen{800, 600};

// Position, rotation and viewport keep their defaults, and the tests rely on those meaning the
// origin, a view along +Z and the whole screen.
Camera Perspective() {
    Camera c;
    c.fieldOfView = 60.0f;
    c.nearClip = 0.3f;
    c.farClip = 100.0f;
    return c;
}

TEST(Camera, LeftHandedYUpZForward) {
    const Camera c = Perspective();  // at the origin, looking along +Z
    const glm::vec3 centre = c.WorldToScreenPoint({0, 0, 5}, kScreen);
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 5.0f, 1e-4f);
    EXPECT_GT(c.WorldToScreenPoint({1, 0, 5}, kScreen).x, 400.0f) << "+X must be on the right";
    EXPECT_GT(c.WorldToScreenPoint({0, 1, 5}, kScreen).y, 300.0f) << "+Y must be up (origin bottom-left)";
    EXPECT_LT(c.WorldToScreenPoint({0, 0, -5}, kScreen).z, 0.0f) << "behind the camera";
    // The top of the view at distance d is d * tan(fov / 2) up.
    const float top = 5.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(c.WorldToScreenPoint({0, top, 5}, kScreen).y, 600.0f, 0.01f);

    // Turning 90 degrees about Y (clockwise seen from above) looks along +X.
    Camera turned = c;
    turned.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(turned.Forward().x, 1.0f, 1e-5f);
    const glm::vec3 ahead = turned.WorldToScreenPoint({5, 0, 0}, kScreen);
    EXPECT_NEAR(ahead.x, 400.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);
    EXPECT_GT(turned.WorldToScreenPoint({5, 0, -1}, kScreen).x, 400.0f)
        << "looking along +X, -Z is on the right";
}

TEST(Camera, OrthographicSizeIsHalfTheHeight) {
    Camera c;
    c.projection = Projection::Orthographic;
    c.orthographicSize = 4.0f;
    c.position = {10, 2, -10};
    // With the camera at y = 2 and a half height of 4, y = 6 is the top edge and y = -2 the
    // bottom. The two points lie 10 and 60 units ahead, so depth must not change the scale.
    EXPECT_NEAR(c.WorldToScreenPoint({10, 6, 0}, kScreen).y, 600.0f, 1e-3f);
    EXPECT_NEAR(c.WorldToScreenPoint({10, -2, 50}, kScreen).y, 0.0f, 1e-3f);
    // Width follows the aspect: 4 * 800 / 600 to each side.
    EXPECT_NEAR(c.WorldToScreenPoint({10 + 4.0f * 800 / 600, 2, 0}, kScreen).x, 800.0f, 1e-2f);
    // Rays are parallel to the view direction.
    const Ray r = c.ScreenPointToRay({0, 0}, kScreen);
    // The dot product reaches 1 only if both vectors are unit length and parallel. A corner pixel
    // is used because a perspective ray would lean away most there.
    EXPECT_NEAR(glm::dot(r.direction, c.Forward()), 1.0f, 1e-5f);
}

struct PoseCase {
    // Becomes part of the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    Camera camera;
};

// The euler angles are in degrees about x, y and z. The viewport is x, y, width and height as
// fractions of the screen. Clip distances come from Perspective() for both projections.
Camera Posed(Projection p, glm::vec3 position, glm::vec3 euler, glm::vec4 viewport) {
    Camera c = Perspective();
    c.projection = p;
    c.position = position;
    c.rotation = glm::quat(glm::radians(euler));
    c.viewport = viewport;
    return c;
}

class CameraRoundTrip : public ::testing::TestWithParam<PoseCase> {};

TEST_P(CameraRoundTrip, ScreenAndWorldAgree) {
    const Camera& c = GetParam().camera;
    const glm::vec3 points[] = {{0.5f, 0.2f, 0.1f}, {-3, 1, 4}, {2, -1, -2}};
    for (const glm::vec3& p : points) {
        const glm::vec3 s = c.WorldToScreenPoint(p, kScreen);
        // Points behind the camera or before the near plane are left out: the ray starts on that
        // plane, so they could not lie ahead of its origin.
        if (s.z <= c.nearClip) continue;
        const glm::vec3 back = c.ScreenToWorldPoint(s, kScreen);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 2e-3f);
        // The ray through the pixel passes through the point.
        const Ray ray = c.ScreenPointToRay(glm::vec2(s), kScreen);
        const glm::vec3 toPoint = p - ray.origin;
        // For a unit direction, the length of this cross product is the distance from the point to
        // the ray's line. A line runs both ways, so the dot product below also requires the point
        // to be in front.
        EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 2e-3f);
        EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);
        // The ray starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - c.position, c.Forward()), c.nearClip, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Camera, CameraRoundTrip,
    ::testing::Values(
        PoseCase{"Perspective", Posed(Projection::Perspective, {0, 1, -8}, {10, 5, 0}, {0, 0, 1, 1})},
        PoseCase{"Rolled", Posed(Projection::Perspective, {2, 3, -6}, {20, -30, 15}, {0, 0, 1, 1})},
        PoseCase{"Viewport",
                 Posed(Projection::Perspective, {0, 0, -7}, {0, 0, 0}, {0.5f, 0.25f, 0.5f, 0.5f})},
        PoseCase{"Orthographic", Posed(Projection::Orthographic, {1, 5, -5}, {35, 10, 0}, {0, 0, 1, 1})}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Camera, ViewportPlacesTheImage) {
    Camera c = Perspective();
    c.viewport = {0.5f, 0.0f, 0.5f, 0.5f};  // bottom-right quarter
    EXPECT_EQ(c.PixelRect(kScreen), glm::ivec4(400, 0, 400, 300));
    // Screen points count from the corner of the whole screen, not of the viewport: 400 + 400 / 2
    // = 600 across and 300 / 2 = 150 up.
    const glm::vec3 centre = c.WorldToScreenPoint({0, 0, 5}, kScreen);
    EXPECT_NEAR(centre.x, 600.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 150.0f, 1e-3f);
}

}  // namespace
}  // namespace slipway

// Views are framed on landscape screens: a screen narrower than 4:3 sees as wide as 4:3 does (up to a
// vertical angle of 100 degrees), so a target in the middle of a landscape view stays on a phone held
// upright.
TEST(Camera, NarrowScreensKeepTheWidthOfAFourByThreeView) {
    slipway::Camera c;
    c.fieldOfView = 60.0f;
    const float wide43 = 2.0f * std::atan(std::tan(glm::radians(30.0f)) * 4.0f / 3.0f);
    const struct {
        float aspect;
        float vertical;
    } cases[] = {
        {16.0f / 9.0f, 60.0f},
        {4.0f / 3.0f, 60.0f},
        {1.0f, glm::degrees(2.0f * std::atan(std::tan(wide43 / 2.0f) / 1.0f))},
        {0.75f, glm::degrees(2.0f * std::atan(std::tan(wide43 / 2.0f) / 0.75f))},
        {1080.0f / 2340.0f, 100.0f},  // capped: wider would bend the picture too much
    };
    for (const auto& k : cases) EXPECT_NEAR(c.EffectiveFieldOfView(k.aspect), k.vertical, 1e-3f) << k.aspect;
    c.fieldOfView = 110.0f;
    EXPECT_FLOAT_EQ(c.EffectiveFieldOfView(0.5f), 110.0f) << "an already wide camera is left alone";
}
