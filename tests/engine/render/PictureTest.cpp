// Picture checks: draw known content headlessly and look at the pixels where the camera helpers say
// things are. Assertions are on what must be visible, with tolerances, never on exact images.
#include "engine/render/RenderTestSupport.hpp"

#include "engine/render/LensFlare.hpp"
#include "engine/render/MeshFactory.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"

#include <stb_image.h>
#include <glm/gtc/matrix_transform.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace slipway::test {
namespace {

// Renders small scenes and compares sampled pixels with the places where the camera's own
// projection puts world points. A test fills the fixture's queue with cameras, lights and items,
// renders it and reads the frame back, then looks up pixels through Screen(). Draw items point at
// their meshes and materials, so those must live until the drawing is done. What is queued stays
// queued after a draw, so a test that wants a new scene clears the queue first.
const glm::vec4 kBackground{0.1f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
const glm::vec4 kGreen{0.1f, 0.8f, 0.2f, 1.0f};
const glm::vec4 kBlue{0.15f, 0.25f, 0.9f, 1.0f};
const glm::vec4 kYellow{0.9f, 0.85f, 0.1f, 1.0f};

// With lighting off, the pixel is expected to be the material's color itself, so checks can
// compare against the same constant that was passed in.
Material Unlit(glm::vec4 color) {
    Material m("unlit");
    m.color = color;
    m.lit = false;
    return m;
}

Material Lit(glm::vec4 color) {
    Material m("lit");
    m.color = color;
    return m;
}

glm::mat4 At(glm::vec3 position, float scale = 1.0f, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), glm::vec3(scale));
}

// An unrotated camera looks along +Z, so the negative z positions used here put the origin in
// front of it.
Camera LookingForward(glm::vec3 position = {0, 0, -8}) {
    Camera c;
    c.position = position;
    c.clearColor = kBackground;
    c.farClip = 100.0f;
    return c;
}

class Picture : public GpuTest {
protected:
    // A skip raised in the base class returns from the base's SetUp() alone. The check on
    // IsSkipped() is what keeps a renderer from being built when the test is not going to run.
    void SetUp() override {
        GpuTest::SetUp();
        if (IsSkipped()) return;
        renderer = std::make_unique<Renderer>();
        ASSERT_TRUE(renderer->IsReady());
        queue.ambient = glm::vec3(0.2f);
    }
    // The order matters: the frame is begun, drawn, then read back. The queue is not cleared, so a
    // second call draws the same scene plus whatever was added or changed in between.
    Image Draw() {
        Context().BeginFrame();
        renderer->Render(queue, Frame());
        return Capture();
    }
    // Pixel coordinates have y growing upwards from the bottom row, the same as Image rows, so the
    // result can index a captured image without flipping.
    glm::vec2 Screen(const Camera& camera, glm::vec3 world) {
        return glm::vec2(camera.WorldToScreenPoint(world, camera.TargetSize(Context().Size())));
    }

    std::unique_ptr<Renderer> renderer;
    RenderQueue queue;
    // The meshes are built with the fixture object, before SetUp() runs. Tests compare and queue
    // their addresses, which stay fixed for the length of a test.
    Mesh box = MeshFactory::Box();
    Mesh sphere = MeshFactory::Sphere();
    Mesh capsule = MeshFactory::Capsule();
    Mesh cylinder = MeshFactory::Cylinder();
    Mesh quad = MeshFactory::Quad();
    Mesh plane = MeshFactory::Plane();
};

TEST_F(Picture, KnownShapesAppearWhereTheCameraPutsThem) {
    Camera camera = LookingForward({0.5f, 1.0f, -9.0f});
    camera.rotation = glm::quat(glm::radians(glm::vec3(6, -3, 0)));
    queue.Add(camera);
    const Material red = Unlit(kRed), green = Unlit(kGreen), blue = Unlit(kBlue), yellow = Unlit(kYellow);
    struct Shape {
        const Mesh* mesh;
        const Material* material;
        glm::vec3 position;
        float radius;  // silhouette half-height, to look just above it
    };
    const Shape shapes[] = {
        {&box, &red, {-2.5f, 0, 0}, 0.5f},
        {&sphere, &green, {0, 0, 0}, 0.75f},  // scaled 1.5 below
        {&capsule, &blue, {2.5f, 0, 0}, 1.0f},
        {&cylinder, &yellow, {0, 2.6f, 2}, 1.0f},
    };
    for (const Shape& s : shapes)
        queue.Add(DrawItem{s.mesh, 0, s.material, At(s.position, s.mesh == &sphere ? 1.5f : 1.0f)});
    // Quads are one-sided: the one facing the camera shows, the one turned away does not.
    queue.Add(DrawItem{&quad, 0, &red, At({-2.5f, -2.2f, 0})});
    const glm::quat away = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    queue.Add(DrawItem{&quad, 0, &green, At({2.5f, -2.2f, 0}, 1.0f, away)});
    Material twoSided = Unlit(kBlue);
    twoSided.doubleSided = true;
    queue.Add(DrawItem{&quad, 0, &twoSided, At({0, -2.2f, 0}, 1.0f, away)});

    const Image image = Draw();
    std::string error;
    image.WritePng(OutputPath("known-shapes.png"), error);

    for (const Shape& s : shapes) {
        EXPECT_TRUE(PixelNear(image, Screen(camera, s.position), s.material->color)) << s.mesh->Name();
        EXPECT_TRUE(
            PixelNear(image, Screen(camera, s.position + glm::vec3(0, s.radius + 0.2f, 0)), kBackground))
            << "above " << s.mesh->Name();
    }
    // Left-handed: the box at -X is on the left, the capsule at +X on the right.
    EXPECT_LT(Screen(camera, shapes[0].position).x, kWidth / 2.0f);
    EXPECT_GT(Screen(camera, shapes[2].position).x, kWidth / 2.0f);
    EXPECT_TRUE(PixelNear(image, Screen(camera, {-2.5f, -2.2f, 0}), kRed)) << "front of a quad";
    EXPECT_TRUE(PixelNear(image, Screen(camera, {2.5f, -2.2f, 0}), kBackground)) << "back of a quad";
    EXPECT_TRUE(PixelNear(image, Screen(camera, {0, -2.2f, 0}), kBlue)) << "back of a double-sided quad";
    for (glm::vec2 corner : {glm::vec2(2, 2), glm::vec2(kWidth - 3, 2), glm::vec2(2, kHeight - 3)})
        EXPECT_TRUE(PixelNear(image, corner, kBackground));
}

TEST_F(Picture, RaysThroughPixelsHitWhatIsDrawnThere) {
    Camera camera = LookingForward({1, 2, -6});
    camera.rotation = glm::quat(glm::radians(glm::vec3(15, -8, 0)));
    camera.fieldOfView = 50.0f;
    queue.Add(camera);
    const Material green = Unlit(kGreen);
    const glm::vec3 centre(0.3f, 0.4f, 1.0f);
    const float radius = 1.0f;
    // The mesh has a diameter of 1, so twice the radius is the scale that makes the drawn sphere
    // match the one used in the distance test below.
    queue.Add(DrawItem{&sphere, 0, &green, At(centre, 2.0f * radius)});
    const Image image = Draw();

    int hits = 0, checked = 0;
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3) {
            const bool drawn = Near(image.At(x, y), kGreen, 0.15f);
            // The half moves the ray from the pixel's corner to its centre, where coverage is
            // normally decided.
            const Ray ray = camera.ScreenPointToRay({x + 0.5f, y + 0.5f}, Context().Size());
            // Distance from the sphere's centre to the ray's line.
            const glm::vec3 toCentre = centre - ray.origin;
            // Subtracts the part of the vector that runs along the ray, leaving the perpendicular
            // distance. This relies on the direction having length 1.
            const float miss = glm::length(toCentre - ray.direction * glm::dot(toCentre, ray.direction));
            // Between 0.95 and 1.03 radii either outcome passes, which leaves room for the mesh's
            // flat facets and for edge pixels. Closer in, the pixel must be drawn; further out, it
            // must not be.
            if (drawn) {
                ++hits;
                EXPECT_LT(miss, radius * 1.03f) << "pixel " << x << "," << y << " drawn but its ray misses";
            } else if (miss < radius * 0.95f) {
                ADD_FAILURE() << "pixel " << x << "," << y << " not drawn but its ray hits";
            }
            ++checked;
        }
    EXPECT_GT(hits, checked / 20) << "the sphere should fill a good part of the view";
}

TEST_F(Picture, OrthographicSizeIsHalfTheViewHeight) {
    Camera camera = LookingForward({0, 0, -10});
    camera.projection = Projection::Orthographic;
    camera.orthographicSize = 2.0f;
    queue.Add(camera);
    const Material red = Unlit(kRed);
    // 1 wide and 3 high: 3/4 of the view's height, 1/(4 * aspect) of its width.
    queue.Add(DrawItem{&box, 0, &red, glm::scale(glm::mat4(1.0f), glm::vec3(1, 3, 1))});
    const Image image = Draw();
    const float aspect = float(kWidth) / kHeight;
    // An orthographic size of 2 makes the view 4 units high, so the box's top at y = 1.5 lands at
    // 0.5 + 1.5 / 4 = 0.875 of the image height. The width is 4 * aspect units, and the box
    // reaches 0.5 of a unit to the right of the centre.
    const float top = kHeight * (0.5f + 1.5f / 4.0f), right = kWidth * (0.5f + 0.5f / (4.0f * aspect));
    // Each edge is bracketed by samples 2 pixels inside and 2 pixels outside, so an error in scale
    // of more than that shows up in either direction.
    EXPECT_TRUE(PixelNear(image, {kWidth / 2.0f, top - 2}, kRed));
    EXPECT_TRUE(PixelNear(image, {kWidth / 2.0f, top + 2}, kBackground));
    EXPECT_TRUE(PixelNear(image, {kWidth / 2.0f, kHeight - top + 2}, kRed));
    EXPECT_TRUE(PixelNear(image, {kWidth / 2.0f, kHeight - top - 2}, kBackground));
    EXPECT_TRUE(PixelNear(image, {right - 2, kHeight / 2.0f}, kRed));
    EXPECT_TRUE(PixelNear(image, {right + 2, kHeight / 2.0f}, kBackground));
}

TEST_F(Picture, RenderTextureShownOnAQuadBySecondCamera) {
    RenderTexture monitor(64, 64, "monitor");
    Camera inner = LookingForward({50, 0, -3});
    inner.target = &monitor;
    inner.clearColor = kBlue;
    inner.cullingMask = 1u << 1;
    inner.depth = 5;  // higher than the screen camera, still drawn first because it feeds it
    Camera outer = LookingForward({0, 0, -3});
    outer.cullingMask = 1u << 0;
    queue.Add(outer);
    queue.Add(inner);
    const Material red = Unlit(kRed);
    Material screen = Unlit(glm::vec4(1.0f));
    screen.mainTexture = monitor.ColorTexture();
    queue.Add(DrawItem{&box, 0, &red, At({50, 0, 0}), 1});
    queue.Add(DrawItem{&quad, 0, &screen, At({0, 0, 0}, 2.0f), 0});
    const Image image = Draw();
    std::string error;
    image.WritePng(OutputPath("render-texture.png"), error);

    EXPECT_TRUE(PixelNear(image, Screen(outer, {0, 0, 0}), kRed)) << "the inner camera's box";
    EXPECT_TRUE(PixelNear(image, Screen(outer, {0.85f, 0.85f, 0}), kBlue))
        << "the inner camera's clear color";
    EXPECT_TRUE(PixelNear(image, Screen(outer, {1.3f, 0, 0}), kBackground)) << "beside the quad";
    // Only the screen camera's layer reaches the screen directly.
    const Image inside = Screenshot::Capture(monitor);
    EXPECT_TRUE(PixelNear(inside, {32, 32}, kRed));
    EXPECT_TRUE(PixelNear(inside, {2, 2}, kBlue));
}

// One arrangement of the overlay camera against a base camera left at its default depth, with what
// should be seen afterwards in the overlay's quarter of the screen.
struct OrderCase {
    const char* name;
    float overlayDepth;
    ClearMode overlayClear;
    bool overlayVisible;  // the overlay's red box shows
    bool baseVisible;     // the base camera's green box shows inside the overlay's viewport
};

// Combines the drawing fixture with GoogleTest's parameter interface, so each OrderCase gets its
// own fresh renderer and queue.
class CameraOrder : public Picture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(CameraOrder, DepthClearViewportAndLayers) {
    const OrderCase& c = GetParam();
    Camera base = LookingForward();
    base.cullingMask = 1u << 0;
    Camera overlay = LookingForward();
    overlay.viewport = {0.0f, 0.0f, 0.5f, 0.5f};
    overlay.depth = c.overlayDepth;
    overlay.clear = c.overlayClear;
    overlay.clearColor = kYellow;
    overlay.cullingMask = 1u << 2;
    queue.Add(base);
    queue.Add(overlay);
    const Material green = Unlit(kGreen), red = Unlit(kRed);
    // Green (layer 0) fills the bottom-left of the screen; red (layer 2) sits on the overlay's centre.
    queue.Add(DrawItem{&box, 0, &green, At({-2.0f, -1.5f, 0}, 2.5f), 0});
    queue.Add(DrawItem{&box, 0, &red, At({0, 0, 0}, 1.0f), 2});
    const Image image = Draw();

    const glm::vec2 overlayCentre(kWidth * 0.25f, kHeight * 0.25f);
    EXPECT_EQ(Near(PixelAt(image, overlayCentre), kRed), c.overlayVisible) << "overlay content";
    EXPECT_EQ(Near(PixelAt(image, Screen(base, {-2.0f, -1.5f, 0}) + glm::vec2(-20, -15)), kGreen),
              c.baseVisible)
        << "base content under the overlay";
    // The red box never shows through the base camera, whose mask leaves out layer 2.
    EXPECT_TRUE(PixelNear(image, Screen(base, {0, 0, 0}), kBackground));
    EXPECT_TRUE(PixelNear(image, {kWidth - 3.0f, kHeight - 3.0f}, kBackground));
}

// With depth 1 the overlay draws last: a depth-only clear leaves the green box around the red one,
// while a color clear wipes it to yellow first. With depth -1 the overlay draws first, and the
// base camera's full-screen clear then removes it. GoogleTest accepts just letters, digits and
// underscores in the generated names, so the case names have no spaces.
INSTANTIATE_TEST_SUITE_P(
    Picture, CameraOrder,
    ::testing::Values(OrderCase{"OverlayAfterKeepsBase", 1.0f, ClearMode::DepthOnly, true, true},
                      OrderCase{"OverlayAfterClearsItsViewport", 1.0f, ClearMode::Color, true, false},
                      OrderCase{"OverlayFirstIsPaintedOver", -1.0f, ClearMode::Color, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Picture, TransparentDrawsBlendBackToFrontAfterOpaque) {
    const Camera camera = LookingForward({0, 0, -5});
    queue.Add(camera);
    Material nearRed = Unlit({1, 0, 0, 0.5f}), farGreen = Unlit({0, 1, 0, 0.5f});
    nearRed.renderMode = farGreen.renderMode = RenderMode::Transparent;
    const Material white = Unlit(glm::vec4(1.0f));
    // Submitted in the worst order: nearest transparent first, opaque last.
    queue.Add(DrawItem{&quad, 0, &nearRed, At({0, 0, 0}, 2.0f)});
    queue.Add(DrawItem{&quad, 0, &farGreen, At({0.5f, 0, 1}, 2.0f)});
    queue.Add(DrawItem{&quad, 0, &white, At({-0.5f, 0, 2}, 2.0f)});
    const Image image = Draw();
    // Red over green over white.
    EXPECT_TRUE(PixelNear(image, Screen(camera, {0.1f, 0, 0}), {0.75f, 0.5f, 0.25f, 1}, 0.04f));
    // Red over white alone (left, where the green quad is not).
    EXPECT_TRUE(PixelNear(image, Screen(camera, {-0.8f, 0, 0}), {1.0f, 0.5f, 0.5f, 1}, 0.04f));
    // Red over background.
    const glm::vec3 bg(kBackground);
    EXPECT_TRUE(PixelNear(image, Screen(camera, {-0.9f, 0.9f, 0}),
                          glm::vec4(glm::vec3(0.5f, 0, 0) + bg * 0.5f, 1), 0.04f));
}

TEST_F(Picture, ATransparentMeshDrawnAgainAfterASpriteKeepsItsShape) {
    // Back to front: a far marker, a sprite nearer, then the same mesh again nearest. The sprite's batch
    // binds its own vertices in between, so the second marker must bind the mesh again.
    const Camera camera = LookingForward({0, 0, -5});
    queue.Add(camera);
    Material far = Unlit({0, 0, 1, 0.9f}), nearMarker = Unlit({1, 0, 0, 0.95f});
    far.renderMode = nearMarker.renderMode = RenderMode::Transparent;
    queue.Add(DrawItem{&quad, 0, &far, At({0, 0, 3}, 4.0f)});
    SpriteItem sprite;
    sprite.tint = {0, 1, 0, 0.5f};
    sprite.model = At({1.2f, 1.2f, 1.5f});
    queue.Add(sprite);
    queue.Add(DrawItem{&quad, 0, &nearMarker, At({-0.4f, -0.4f, 0}, 1.0f)});
    const Image image = Draw();
    const glm::vec2 at = Screen(camera, {-0.4f, -0.4f, 0});
    const glm::vec4 red = ToFloat(image.At(int(at.x), int(at.y)));
    EXPECT_GT(red.r, 0.6f) << "the near marker is missing";
    EXPECT_LT(red.g, 0.3f);
}

// Shadowed and lit parts are compared with the same scene drawn without the sun (what a full shadow
// leaves: the ambient light) and with the sun but no shadows, so the checks hold whatever the shading
// model makes of the light.
TEST_F(Picture, DirectionalLightShadesAndShadows) {
    Camera camera = LookingForward({0, 6, -8});
    camera.rotation = glm::quat(glm::radians(glm::vec3(35, 0, 0)));
    Light sun;
    sun.direction = {0, -1, 0};
    sun.shadows = true;
    const Material grey = Lit(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    const auto scene = [&](const Light* light, bool boxCasts) {
        queue.Clear();
        queue.ambient = glm::vec3(0.2f);
        queue.Add(camera);
        if (light) queue.Add(*light);
        queue.Add(DrawItem{&plane, 0, &grey, At({0, 0, 0})});
        // Floating: its shadow falls straight down.
        queue.Add(DrawItem{&box, 0, &grey, At({-2, 2, 0}, 1.5f), 0, boxCasts});
        return Draw();
    };
    Light unshadowed = sun;
    unshadowed.shadows = false;
    const Image ambientOnly = scene(nullptr, true);
    const Image sunOnly = scene(&unshadowed, true);
    const Image image = scene(&sun, true);
    std::string error;
    image.WritePng(OutputPath("shadow.png"), error);

    const auto at = [&](const Image& i, glm::vec3 p) { return Luminance(PixelAt(i, Screen(camera, p))); };
    const glm::vec3 open{2, 0, 0}, under{-2, 0, 0}, top{-2, 2.75f, 0}, side{-2, 2, -0.75f};
    ASSERT_GT(at(sunOnly, open), at(ambientOnly, open) + 0.2f) << "the sun lights the ground";
    EXPECT_NEAR(at(image, open), at(sunOnly, open), 0.04f) << "open ground";
    EXPECT_NEAR(at(image, under), at(ambientOnly, under), 0.04f) << "under the box";
    EXPECT_NEAR(at(image, top), at(sunOnly, top), 0.04f) << "box top faces the sun";
    EXPECT_NEAR(at(image, side), at(ambientOnly, side), 0.04f) << "box side";
    // Without the box casting the ground under it is lit.
    EXPECT_NEAR(at(scene(&sun, false), under), at(sunOnly, under), 0.04f);
}

// A box resting on the ground under a sun at 45 degrees, drawn with each shadow filter the game uses
// (the full one, and software rendering's smaller map with fewer lookups): the shadow must be dark from
// the box's foot to where its top edge falls (a too-large bias lifts and shortens it), and the open
// ground and the faces turned to the sun must be evenly lit (no speckled self-shadowing).
TEST_F(Picture, ShadowsTouchTheirCasterAndLeaveLitFacesCleanWithEachFilter) {
    struct Filter {
        int resolution, taps;
    };
    for (const Filter f : {Filter{2048, 9}, Filter{1024, 4}, Filter{1024, 1}}) {
        SCOPED_TRACE("shadow map " + std::to_string(f.resolution) + ", " + std::to_string(f.taps) +
                     " lookups");
        RendererSettings settings;
        settings.shadowResolution = f.resolution;
        settings.shadowTaps = f.taps;
        renderer = std::make_unique<Renderer>(settings);
        ASSERT_TRUE(renderer->IsReady());
        Camera camera = LookingForward({-2, 3.5f, -3.5f});
        camera.rotation = glm::quat(glm::radians(glm::vec3(40, 25, 0)));
        Light sun;
        sun.direction = glm::normalize(glm::vec3(1, -1, 0));  // shadows fall towards +x
        sun.shadows = true;
        const Material grey = Lit(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
        const auto scene = [&](const Light* light) {
            queue.Clear();
            queue.ambient = glm::vec3(0.2f);
            queue.Add(camera);
            if (light) queue.Add(*light);
            queue.Add(DrawItem{&plane, 0, &grey, At({0, 0, 0})});
            queue.Add(DrawItem{&box, 0, &grey, At({0, 0.5f, 0})});
            return Draw();
        };
        Light unshadowed = sun;
        unshadowed.shadows = false;
        const Image ambientOnly = scene(nullptr);
        const Image sunOnly = scene(&unshadowed);
        const Image image = scene(&sun);
        std::string error;
        image.WritePng(OutputPath("contact-shadow-" + std::to_string(f.taps) + ".png"), error);

        const auto at = [&](const Image& i, glm::vec3 p) { return Luminance(PixelAt(i, Screen(camera, p))); };
        for (float z : {-0.3f, 0.0f, 0.3f}) {
            EXPECT_NEAR(at(image, {0.6f, 0, z}), at(ambientOnly, {0.6f, 0, z}), 0.04f)
                << "a tenth beyond the foot, z " << z;
            EXPECT_NEAR(at(image, {1.0f, 0, z}), at(ambientOnly, {1.0f, 0, z}), 0.04f)
                << "inside the shadow, z " << z;
            EXPECT_NEAR(at(image, {2.0f, 0, z}), at(sunOnly, {2.0f, 0, z}), 0.04f)
                << "past the shadow's end, z " << z;
        }
        int speckled = 0;
        for (float x = -3.0f; x <= -0.8f; x += 0.2f)
            for (float z = -2.0f; z <= 2.0f; z += 0.25f)
                if (std::abs(at(image, {x, 0, z}) - at(sunOnly, {x, 0, z})) > 0.04f) ++speckled;
        EXPECT_EQ(speckled, 0) << "open ground on the sun's side";
        EXPECT_NEAR(at(image, {0, 1, 0}), at(sunOnly, {0, 1, 0}), 0.04f) << "box top";
        EXPECT_NEAR(at(image, {-0.5f, 0.5f, 0}), at(sunOnly, {-0.5f, 0.5f, 0}), 0.04f)
            << "box side facing the sun";
        EXPECT_GT(at(sunOnly, {1.0f, 0, 0}), at(ambientOnly, {1.0f, 0, 0}) + 0.15f)
            << "the shadow is visible at all";
    }
}

TEST_F(Picture, PointLightFadesToItsRange) {
    Camera camera = LookingForward({0, 8, -0.01f});
    camera.rotation = glm::quat(glm::radians(glm::vec3(90, 0, 0)));  // straight down
    Light lamp;
    lamp.type = LightType::Point;
    lamp.position = {0, 1, 0};
    lamp.range = 4.0f;
    lamp.color = {1.0f, 0.6f, 0.2f};
    const Material grey = Lit(glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    const auto scene = [&](bool withLamp) {
        queue.Clear();
        queue.ambient = glm::vec3(0.2f);
        queue.Add(camera);
        if (withLamp) queue.Add(lamp);
        queue.Add(DrawItem{&plane, 0, &grey, At({0, 0, 0})});
        return Draw();
    };
    const Image dark = scene(false);
    const Image image = scene(true);
    const glm::u8vec4 under = PixelAt(image, Screen(camera, {0, 0, 0}));
    const glm::u8vec4 mid = PixelAt(image, Screen(camera, {1.5f, 0, 0}));
    const glm::u8vec4 beyond = PixelAt(image, Screen(camera, {4.5f, 0, 0}));
    EXPECT_GT(Luminance(under), Luminance(mid) + 0.1f);
    EXPECT_GT(Luminance(mid), Luminance(PixelAt(dark, Screen(camera, {1.5f, 0, 0}))) + 0.05f)
        << "within range";
    EXPECT_GT(under.r, under.b + 80) << "the lamp's color";
    EXPECT_NEAR(Luminance(beyond), Luminance(PixelAt(dark, Screen(camera, {4.5f, 0, 0}))), 0.02f)
        << "out of range: ambient only";
}

TEST_F(Picture, SpritesParticlesAndFlares) {
    const Camera camera = LookingForward({0, 0, -6});
    queue.Add(camera);
    SpriteItem sprite;
    sprite.tint = kGreen;
    sprite.model = At({-2, 1, 0});
    queue.Add(sprite);

    ParticleSettings settings;
    // Without speed the 20 particles stay on the emitter's position and overlap there, so one
    // pixel is enough to find them.
    settings.speed = 0.0f;
    settings.startSize = settings.endSize = 0.6f;
    settings.color.keys = {{{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f)}}};
    settings.lifetime = 10.0f;
    // The queued item points at this system, which must therefore stay alive until Draw() has run.
    ParticleSystem sparks(settings, 5);
    sparks.SetPose({2, 1, 0}, glm::quat(1, 0, 0, 0));
    sparks.Emit(20);
    queue.Add(ParticleItem{&sparks, nullptr, glm::vec4(1.0f), true, 0});

    const LensFlare flare = LensFlare::Default();
    FlareItem light;
    light.flare = &flare;
    light.position = {0, -1.5f, 10};
    queue.Add(light);

    const Image image = Draw();
    std::string error;
    image.WritePng(OutputPath("sprites-particles-flares.png"), error);
    EXPECT_TRUE(PixelNear(image, Screen(camera, {-2, 1, 0}), kGreen)) << "tinted sprite";
    EXPECT_TRUE(PixelNear(image, Screen(camera, {-2, 1.7f, 0}), kBackground)) << "above the sprite";
    EXPECT_GT(Luminance(PixelAt(image, Screen(camera, {2, 1, 0}))), 0.6f) << "particles";
    EXPECT_GT(Luminance(PixelAt(image, Screen(camera, {0, -1.5f, 10}))), 0.6f) << "flare on its light";

    // The same flare with its light blocked (brightness 0) draws nothing.
    queue.Clear();
    queue.Add(camera);
    light.brightness = 0.0f;
    queue.Add(light);
    // The tolerance is tighter than elsewhere, so that even a faint remainder of the flare is
    // noticed.
    EXPECT_TRUE(PixelNear(Draw(), Screen(camera, {0, -1.5f, 10}), kBackground, 0.02f));
}

TEST_F(Picture, FastSparksDrawAsBrightStreaksAlongTheirVelocity) {
    const Camera camera = LookingForward({0, 0, -6});
    // One spark flying along +X at 10 per second: a tenth of a second of its path is drawn behind it.
    ParticleSettings settings;
    settings.speed = 10.0f;
    settings.coneAngle = 0.0f;
    settings.lifetime = 10.0f;
    settings.startSize = settings.endSize = 0.12f;
    settings.color.keys = {
        {{0.0f, glm::vec4(1.0f, 0.9f, 0.6f, 1.0f)}, {1.0f, glm::vec4(1.0f, 0.9f, 0.6f, 1.0f)}}};
    settings.streak = 0.1f;
    ParticleSystem streaked(settings, 5);
    streaked.SetPose({-1, 1, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    streaked.Emit(1);
    streaked.Update(0.05f);  // head at (-0.5, 1), tail at (-1.5, 1)
    // The same spark without a streak, lower down.
    settings.streak = 0.0f;
    ParticleSystem round(settings, 5);
    round.SetPose({-1, -1, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    round.Emit(1);
    round.Update(0.05f);
    queue.Add(camera);
    queue.Add(ParticleItem{&streaked, nullptr, glm::vec4(1.0f), true, 0});
    queue.Add(ParticleItem{&round, nullptr, glm::vec4(1.0f), true, 0});

    const Image image = Draw();
    std::string error;
    image.WritePng(OutputPath("spark-streaks.png"), error);
    EXPECT_GT(Luminance(PixelAt(image, Screen(camera, {-1.0f, 1, 0}))), 0.5f) << "the middle of the streak";
    EXPECT_GT(Luminance(PixelAt(image, Screen(camera, {-0.6f, 1, 0}))), 0.2f) << "near its head";
    EXPECT_TRUE(PixelNear(image, Screen(camera, {-1.0f, 1.25f, 0}), kBackground, 0.05f))
        << "no wider than the spark";
    EXPECT_TRUE(PixelNear(image, Screen(camera, {0.0f, 1, 0}), kBackground, 0.05f))
        << "nothing ahead of the spark";
    EXPECT_GT(Luminance(PixelAt(image, Screen(camera, {-0.5f, -1, 0}))), 0.5f) << "the round spark";
    EXPECT_TRUE(PixelNear(image, Screen(camera, {-1.0f, -1, 0}), kBackground, 0.05f))
        << "no trail behind a round spark";
}

TEST_F(Picture, MissingTextureShowsMagentaAndImageFilesKeepTheirTopUp) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("slipway-render-textures-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Top half red, bottom half blue, as the file stores it.
    Image picture(8, 8, {0, 0, 255, 255});
    for (int y = 4; y < 8; ++y)
        for (int x = 0; x < 8; ++x) picture.Set(x, y, {255, 0, 0, 255});
    std::string error;
    ASSERT_TRUE(picture.WritePng((dir / "flag.png").string(), error)) << error;
    std::ofstream(dir / "broken.png") << "not really a png";

    const LogCapture log;
    const auto flag = Texture::Load((dir / "flag.png").string());
    const auto missing = Texture::Load((dir / "no-such.png").string());
    const auto broken = Texture::Load((dir / "broken.png").string());
    EXPECT_FALSE(flag->IsFallback());
    EXPECT_TRUE(missing->IsFallback());
    EXPECT_TRUE(broken->IsFallback());
    EXPECT_TRUE(log.Contains((dir / "no-such.png").string() + ": no such file"));
    EXPECT_TRUE(log.Contains((dir / "broken.png").string() + ": not a readable image"));

    const Camera camera = LookingForward({0, 0, -4});
    queue.Add(camera);
    Material flagged = Unlit(glm::vec4(1.0f)), magenta = Unlit(glm::vec4(1.0f)),
             topHalf = Unlit(glm::vec4(1.0f));
    flagged.mainTexture = topHalf.mainTexture = flag;
    magenta.mainTexture = broken;
    // Offset and scale pick the texture's top half for the whole quad.
    topHalf.textureScale = {1.0f, 0.5f};
    topHalf.textureOffset = {0.0f, 0.5f};
    queue.Add(DrawItem{&quad, 0, &flagged, At({-1, 0, 0})});
    queue.Add(DrawItem{&quad, 0, &magenta, At({1, 0, 0})});
    queue.Add(DrawItem{&quad, 0, &topHalf, At({0, 1.2f, 0})});
    Image image = Draw();
    EXPECT_TRUE(PixelNear(image, Screen(camera, {-1, 0.3f, 0}), {1, 0, 0, 1})) << "top of the picture up";
    EXPECT_TRUE(PixelNear(image, Screen(camera, {-1, -0.3f, 0}), {0, 0, 1, 1}));
    EXPECT_TRUE(PixelNear(image, Screen(camera, {1, 0, 0}), {1, 0, 1, 1})) << "fallback";
    EXPECT_TRUE(PixelNear(image, Screen(camera, {0, 1.0f, 0}), {1, 0, 0, 1})) << "offset and scale";

    // Pixels edited on the CPU reach the GPU at the next draw, with see-through texels cut out.
    Image& edit = flag->EditPixels();
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y) edit.Set(x, y, {0, 255, 0, 0});
    flagged.renderMode = RenderMode::Cutout;
    image = Draw();
    EXPECT_TRUE(PixelNear(image, Screen(camera, {-1, 0.3f, 0}), {1, 0, 0, 1}));
    EXPECT_TRUE(PixelNear(image, Screen(camera, {-1, -0.3f, 0}), kBackground)) << "cut out";
}

TEST_F(Picture, ScreenshotPngRoundTripsTopRowFirst) {
    Camera camera = LookingForward({0, 0, -5});
    camera.projection = Projection::Orthographic;
    queue.Add(camera);
    const Material red = Unlit(kRed);
    queue.Add(DrawItem{&box, 0, &red, At({0, 4.5f, 0})});  // touches the top edge
    Context().BeginFrame();
    renderer->Render(queue, Frame());
    const std::string path = OutputPath("screenshot.png");
    ASSERT_TRUE(Screenshot::Save(Frame(), path));
    const Image captured = Capture();

    Image loaded;
    std::string error;
    ASSERT_TRUE(Image::Load(path, loaded, error)) << error;
    ASSERT_EQ(loaded.Width(), kWidth);
    ASSERT_EQ(loaded.Height(), kHeight);
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 5) ASSERT_EQ(loaded.At(x, y), captured.At(x, y)) << x << "," << y;

    // Viewers read PNG rows from the top: the red box must be in the file's first rows.
    int w = 0, h = 0, n = 0;
    unsigned char* raw = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(raw, nullptr);
    const unsigned char* firstRowMiddle = raw + (w / 2) * 4;
    EXPECT_GT(firstRowMiddle[0], 200);
    EXPECT_LT(firstRowMiddle[2], 60);
    EXPECT_EQ(raw[(std::size_t(h - 1) * std::size_t(w) + std::size_t(w / 2)) * 4 + 0],
              captured.At(kWidth / 2, 0).r);
    stbi_image_free(raw);
}

TEST_F(Picture, ResizedFrameKeepsShapesRound) {
    // Comes before the draw so that both the projection and the captured image use the new 2:1
    // size.
    Context().Resize(200, 100);
    EXPECT_EQ(Frame().width, 200);
    EXPECT_EQ(Frame().height, 100);
    const Camera camera = LookingForward({0, 0, -4});
    queue.Add(camera);
    const Material green = Unlit(kGreen);
    queue.Add(DrawItem{&sphere, 0, &green, At({0, 0, 0}, 2.0f)});
    const Image image = Draw();
    ASSERT_EQ(image.Width(), 200);
    ASSERT_EQ(image.Height(), 100);
    int across = 0, down = 0;
    // Counts green pixels along the middle row and the middle column, giving the sphere's width
    // and height in pixels. A projection still using another aspect would make the two differ.
    for (int x = 0; x < 200; ++x) across += Near(image.At(x, 50), kGreen) ? 1 : 0;
    for (int y = 0; y < 100; ++y) down += Near(image.At(100, y), kGreen) ? 1 : 0;
    // Without this lower limit an empty image would pass, since 0 across equals 0 down.
    EXPECT_GT(down, 20);
    EXPECT_NEAR(across, down, 3) << "aspect follows the new size";
}

TEST_F(Picture, OpaqueDrawsAreGroupedByMaterialAndMesh) {
    const Camera camera = LookingForward({0, 0, -20});
    queue.Add(camera);
    const Material a = Unlit(kRed), b = Unlit(kBlue);
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 p(float(i % 5) * 2.0f - 4.0f, float(i / 5) * 2.0f - 3.0f, 0.0f);
        queue.Add(DrawItem{i % 2 ? &box : &sphere, 0, i % 2 ? &a : &b, At(p)});
    }
    Draw();
    EXPECT_EQ(renderer->Stats().drawCalls, 20u);
    EXPECT_EQ(renderer->Stats().materialChanges, 2u);
    EXPECT_EQ(renderer->Stats().meshChanges, 2u);
    EXPECT_EQ(renderer->Stats().triangles, 10u * (box.Indices().size() + sphere.Indices().size()) / 3u);

    // Per-object instance: a copy is its own material, the shared one is untouched.
    Material instance = a;
    instance.color = kYellow;
    EXPECT_NE(instance.Id(), a.Id());
    EXPECT_EQ(a.color, kRed);
    queue.Add(DrawItem{&box, 0, &instance, At({0, 5, 0})});
    Draw();
    EXPECT_EQ(renderer->Stats().materialChanges, 3u);

    // Culling: a camera that leaves the layer out and items outside the view cost nothing.
    queue.Clear();
    Camera masked = camera;
    masked.cullingMask = ~1u;
    queue.Add(masked);
    queue.Add(DrawItem{&box, 0, &a, At({0, 0, 0})});
    queue.Add(camera);
    queue.Add(DrawItem{&box, 0, &a, At({0, 0, -40}), 3});  // behind both cameras
    Draw();
    EXPECT_EQ(renderer->Stats().drawCalls, 1u);
    EXPECT_EQ(renderer->Stats().culled, 3u);

    // A long bar above the view is culled by its box, though the sphere around it reaches far into the
    // view; turned upright, the same bar crosses the view and is drawn.
    queue.Clear();
    queue.Add(camera);
    const glm::mat4 bar = glm::scale(glm::mat4(1.0f), glm::vec3(60.0f, 0.2f, 0.2f));
    queue.Add(DrawItem{&box, 0, &a, glm::translate(glm::mat4(1.0f), glm::vec3(0, 15, 0)) * bar});
    queue.Add(DrawItem{&box, 0, &b,
                       glm::translate(glm::mat4(1.0f), glm::vec3(0, 15, 0)) *
                           glm::mat4_cast(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))) * bar});
    const Image bars = Draw();
    EXPECT_EQ(renderer->Stats().drawCalls, 1u);
    EXPECT_EQ(renderer->Stats().culled, 1u);
    EXPECT_TRUE(PixelNear(bars, Screen(camera, {0, 0, 0}), kBlue)) << "the upright bar";
}

}  // namespace
}  // namespace slipway::test
