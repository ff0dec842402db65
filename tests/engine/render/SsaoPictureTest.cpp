// Picture checks of the screen-space ambient occlusion: the same scene drawn with and without it must
// differ only in the ambient light of creases and contacts, never in open places, on convex edges, in
// the sun's direct light, or around a silhouette standing in front of something far behind it.
#include "engine/render/RenderTestSupport.hpp"

#include "engine/render/MeshFactory.hpp"
#include "engine/render/Renderer.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace slipway::test {
namespace {

glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::translate(glm::mat4(1.0f), position) * glm::scale(glm::mat4(1.0f), scale);
}

Material Lit(glm::vec4 color) {
    Material m("lit");
    m.color = color;
    return m;
}

class Occlusion : public GpuTest {
protected:
    Image Draw(bool ssao, const char* name) {
        RendererSettings settings;
        settings.ssao = ssao;
        settings.ssaoSamples = samples;
        Renderer renderer(settings);
        EXPECT_TRUE(renderer.IsReady());
        Context().BeginFrame();
        renderer.Render(queue, Frame());
        Image image = Capture();
        std::string error;
        image.WritePng(OutputPath(std::string(name) + (ssao ? "-on.png" : "-off.png")), error);
        return image;
    }
    glm::vec2 Screen(const Camera& camera, glm::vec3 world) {
        return glm::vec2(camera.WorldToScreenPoint(world, camera.TargetSize(Context().Size())));
    }
    // Mean luminance over a 3x3 block around a world point, so single pixels of the rasteriser's edge
    // rules do not decide.
    float At3(const Image& image, const Camera& camera, glm::vec3 world) {
        const glm::vec2 s = Screen(camera, world);
        float sum = 0.0f;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) sum += Luminance(PixelAt(image, s + glm::vec2(dx, dy)));
        return sum / 9.0f;
    }
    static Camera Looking(glm::vec3 position, glm::vec3 eulerDegrees) {
        Camera c;
        c.position = position;
        c.rotation = glm::quat(glm::radians(eulerDegrees));
        c.clearColor = {0.55f, 0.7f, 0.9f, 1.0f};
        c.farClip = 300.0f;
        return c;
    }

    int samples = 8;
    RenderQueue queue;
    Mesh plane = MeshFactory::Plane(60.0f, 60.0f);
    Mesh box = MeshFactory::Box();
    const Material grey = Lit(glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
};

// A box standing on open ground, lit by the sky alone, with each sample count the presets use: the
// ground along its foot darkens, the ground a few metres off and the box's top (a convex edge against
// the sky) keep their light.
TEST_F(Occlusion, DarkensTheGroundAlongABoxsFootAndNothingInTheOpen) {
    Camera camera = Looking({0, 2.2f, -4.0f}, {25, 0, 0});
    queue.Clear();
    queue.ambient = glm::vec3(0.6f);
    queue.Add(camera);
    queue.Add(DrawItem{&plane, 0, &grey, At({0, 0, 0})});
    queue.Add(DrawItem{&box, 0, &grey, At({0, 0.5f, 0})});
    for (int n : {6, 8, 12}) {
        SCOPED_TRACE(std::to_string(n) + " samples");
        samples = n;
        const Image off = Draw(false, "ssao-contact");
        const Image on = Draw(true, "ssao-contact");
        const auto darkening = [&](glm::vec3 p) { return At3(off, camera, p) - At3(on, camera, p); };
        for (float x : {-0.3f, 0.0f, 0.3f})
            EXPECT_GT(darkening({x, 0.0f, -0.56f}), 0.03f) << "ground at the box's front foot, x " << x;
        EXPECT_GT(darkening({-0.56f, 0.0f, -0.2f}), 0.03f) << "ground at the box's side foot";
        EXPECT_GT(darkening({0.0f, 0.08f, -0.5f}), 0.02f) << "the box's face just above the ground";
        for (glm::vec3 open : {glm::vec3(2.5f, 0, -1.0f), glm::vec3(-2.5f, 0, 0.5f), glm::vec3(0, 0, -2.0f)})
            EXPECT_NEAR(darkening(open), 0.0f, 0.01f) << "open ground at " << open.x << ", " << open.z;
        EXPECT_NEAR(darkening({0.0f, 1.0f, 0.0f}), 0.0f, 0.01f) << "the box's top";
        EXPECT_NEAR(darkening({0.0f, 0.9f, -0.5f}), 0.0f, 0.01f) << "the front face under its top edge";
    }
}

// The sun's light is kept whole: with no ambient light at all, the crease at the box's foot looks the
// same with occlusion on and off.
TEST_F(Occlusion, LeavesTheSunsDirectLightAlone) {
    Camera camera = Looking({0, 2.2f, -4.0f}, {25, 0, 0});
    Light sun;
    sun.direction = glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f));
    queue.Clear();
    queue.ambient = glm::vec3(0.0f);
    queue.Add(camera);
    queue.Add(sun);
    queue.Add(DrawItem{&plane, 0, &grey, At({0, 0, 0})});
    queue.Add(DrawItem{&box, 0, &grey, At({0, 0.5f, 0})});
    const Image off = Draw(false, "ssao-sun");
    const Image on = Draw(true, "ssao-sun");
    ASSERT_GT(At3(off, camera, {0.0f, 0.0f, -0.56f}), 0.2f) << "the sun lights the foot";
    for (glm::vec3 p : {glm::vec3(0.0f, 0.0f, -0.56f), glm::vec3(-0.56f, 0.0f, -0.2f),
                        glm::vec3(0.0f, 0.08f, -0.5f), glm::vec3(2.5f, 0.0f, -1.0f)})
        EXPECT_NEAR(At3(on, camera, p), At3(off, camera, p), 0.01f) << p.x << ", " << p.y << ", " << p.z;
}

// Depth discontinuities: a post near the camera in front of ground far behind it, and its top against
// the sky. No rim of shade may appear on the far ground beside the post, nor on the post beside the
// sky.
TEST_F(Occlusion, LeavesNoHaloBesideASilhouette) {
    Camera camera = Looking({0, 1.5f, -6.0f}, {8, 0, 0});
    queue.Clear();
    queue.ambient = glm::vec3(0.6f);
    queue.Add(camera);
    queue.Add(DrawItem{&plane, 0, &grey, At({0, 0, 20.0f})});
    // Floating, so it touches nothing: any shade near it is a halo.
    queue.Add(DrawItem{&box, 0, &grey, At({0, 1.2f, -3.0f}, {0.4f, 1.4f, 0.4f})});
    const Image off = Draw(false, "ssao-halo");
    const Image on = Draw(true, "ssao-halo");
    int shaded = 0, looked = 0;
    const glm::ivec2 size = Context().Size();
    // Columns beside the post's left and right silhouettes, over the post's height.
    const glm::vec2 left = Screen(camera, {-0.2f, 1.2f, -3.2f}), right = Screen(camera, {0.2f, 1.2f, -3.2f});
    // Its upper part: under its bottom the ground is truly sheltered.
    const glm::vec2 top = Screen(camera, {0.0f, 1.9f, -3.2f}), middle = Screen(camera, {0.0f, 1.0f, -3.2f});
    const int y0 = std::max(0, int(std::min(top.y, middle.y)) + 2);
    const int y1 = std::min(size.y - 1, int(std::max(top.y, middle.y)) - 2);
    ASSERT_LT(y0, y1);
    for (int y = y0; y <= y1; ++y)
        for (int dx = 1; dx <= 6; ++dx)
            for (const glm::vec2 x : {glm::vec2(left.x - float(dx) - 1.0f, float(y)),
                                      glm::vec2(right.x + float(dx) + 1.0f, float(y)),
                                      glm::vec2(left.x + float(dx) + 1.0f, float(y)),
                                      glm::vec2(right.x - float(dx) - 1.0f, float(y))}) {
                ++looked;
                if (Luminance(PixelAt(off, x)) - Luminance(PixelAt(on, x)) > 0.015f) ++shaded;
            }
    EXPECT_EQ(shaded, 0) << "of " << looked << " pixels on either side of the post's edges";
    // The post's top against the sky.
    for (int dy = 1; dy <= 6; ++dy) {
        const float down = middle.y > top.y ? 1.0f : -1.0f;
        const glm::vec2 p(top.x, top.y + down * (float(dy) + 1.0f));
        EXPECT_NEAR(Luminance(PixelAt(on, p)), Luminance(PixelAt(off, p)), 0.015f) << dy << " below the top";
    }
}

}  // namespace
}  // namespace slipway::test
