// Scene files drawn through the render components: what the fixture scenes hold appears, in its colours,
// where the camera component's world-to-screen puts it; a render texture one camera draws shows on a mesh
// another camera sees.
#include "engine/render/RenderSceneSupport.hpp"
#include "engine/render/RenderTestSupport.hpp"

#include "engine/core/Time.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/components/Camera.hpp"

namespace slipway::test {
namespace {

class ScenePicture : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (IsSkipped()) return;
        renderer = std::make_unique<Renderer>();
    }
    Image Draw(FixtureScene& scene, const char* name) {
        Context().BeginFrame();
        scene.System().SetOutput(renderer.get(), Frame());
        scene.world.RunFrame(1.0f / 60.0f);
        Image image = Capture();
        std::string error;
        image.WritePng(OutputPath(name), error);
        return image;
    }
    glm::vec2 Screen(render::Camera& camera, glm::vec3 world) {
        return glm::vec2(camera.WorldToScreenPoint(world));
    }
    std::unique_ptr<Renderer> renderer;
};

TEST_F(ScenePicture, ShapesShowInTheirColoursWhereTheCameraPutsThem) {
    FixtureScene scene("scenes/shapes.json");
    auto* camera = scene.Find<render::Camera>("Camera");
    ASSERT_TRUE(camera);
    const Image image = Draw(scene, "scene-shapes.png");

    const struct {
        const char* what;
        glm::vec3 world;
        glm::vec4 color;
    } expected[] = {
        {"red box", {-3, 0, 0}, {0.9f, 0.1f, 0.1f, 1}},
        {"green sphere", {3, 0, 0}, {0.1f, 0.8f, 0.2f, 1}},
        {"blue cylinder, turned on its side", {0.8f, 2.5f, 0}, {0.1f, 0.2f, 0.9f, 1}},
        {"yellow crate from the OBJ file", {0, -2.5f, 0}, {0.95f, 0.85f, 0.1f, 1}},
        // The white layer-7 quad behind everything is culled and the disabled one not drawn: background.
        {"background between the shapes", {0, 0, 0}, {0.1f, 0.1f, 0.1f, 1}},
        {"background at the top left", {-6, 3.5f, 0}, {0.1f, 0.1f, 0.1f, 1}},
    };
    for (const auto& e : expected) EXPECT_TRUE(PixelNear(image, Screen(*camera, e.world), e.color)) << e.what;
}

TEST_F(ScenePicture, ARenderTextureSeenByAnotherCameraShowsOnTheScreenMesh) {
    FixtureScene scene("scenes/monitor.json");
    auto* main = scene.Find<render::Camera>("Main Camera");
    ASSERT_TRUE(main);
    const Image image = Draw(scene, "scene-monitor.png");
    // The ball the monitor camera sees fills the middle of the screen quad, its purple background the
    // quad's corners; around the quad is the main camera's own dark background.
    EXPECT_TRUE(PixelNear(image, Screen(*main, {0, 0, 0}), {0.95f, 0.85f, 0.1f, 1}));
    EXPECT_TRUE(PixelNear(image, Screen(*main, {-0.9f, 0.9f, 0}), {0.5f, 0.1f, 0.5f, 1}));
    EXPECT_TRUE(PixelNear(image, Screen(*main, {0.9f, -0.9f, 0}), {0.5f, 0.1f, 0.5f, 1}));
    EXPECT_TRUE(PixelNear(image, Screen(*main, {-1.3f, 0, 0}), {0.06f, 0.06f, 0.06f, 1}));
}

}  // namespace
}  // namespace slipway::test
