// A steady frame allocates nothing: the renderer, particles and canvas reuse their storage. Counts
// operator new on this thread while the frame runs (the GL driver's own threads are not counted).
#include "engine/render/RenderSceneSupport.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "tests/support/AllocationCounter.hpp"

#include "engine/render/Canvas2D.hpp"
#include "engine/render/LensFlare.hpp"
#include "engine/render/MeshFactory.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace slipway::test {
namespace {

class SteadyFrame : public GpuTest {};

TEST_F(SteadyFrame, AllocatesNothing) {
    // The plain settings draw straight into the frame; the high preset adds the post pass and the
    // ambient occlusion's buffers and passes.
    for (const RendererSettings& settings :
         {RendererSettings{}, RendererSettings::ForQuality(RenderQuality::High, true)}) {
        SCOPED_TRACE(settings.ssao ? "high preset" : "plain settings");
        Renderer renderer(settings);
        Canvas2D canvas;
        const auto font = Font::Load();
        RenderTexture monitor(64, 64);
        const Mesh box = MeshFactory::Box(), sphere = MeshFactory::Sphere(), plane = MeshFactory::Plane();
        Material a("a"), b("b"), glass("glass"), screen("screen");
        glass.renderMode = RenderMode::Transparent;
        glass.color.a = 0.5f;
        screen.mainTexture = monitor.ColorTexture();
        ParticleSystem sparks({}, 3);
        const LensFlare flare = LensFlare::Default();
        RenderQueue queue;

        const auto frame = [&](int n) {
            queue.Clear();
            Camera main;
            main.position = {0, 3, -10};
            main.rotation = glm::quat(glm::radians(glm::vec3(15, 0, 0)));
            queue.Add(main);
            Camera feed = main;
            feed.target = &monitor;
            queue.Add(feed);
            Light sun;
            sun.direction = {0.3f, -1, 0.2f};
            sun.shadows = true;
            queue.Add(sun);
            Light lamp;
            lamp.type = LightType::Point;
            lamp.position = {1, 1, 0};
            queue.Add(lamp);
            queue.Add(DrawItem{&plane, 0, &a, glm::mat4(1.0f)});
            for (int i = 0; i < 50; ++i) {
                const glm::mat4 m =
                    glm::translate(glm::mat4(1.0f), glm::vec3(float(i % 10) - 5.0f, 0.5f, float(i / 10)));
                queue.Add(DrawItem{i % 3 ? &box : &sphere, 0, i % 2 ? &a : &b, m});
            }
            queue.Add(DrawItem{&box, 0, &glass, glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, -2))});
            queue.Add(DrawItem{&box, 0, &screen, glm::translate(glm::mat4(1.0f), glm::vec3(2, 1, -2))});
            SpriteItem sprite;
            sprite.model = glm::translate(glm::mat4(1.0f), glm::vec3(-2, 2, -2));
            queue.Add(sprite);
            sparks.Update(1.0f / 60.0f);
            queue.Add(ParticleItem{&sparks, nullptr, glm::vec4(1.0f), true, 0});
            FlareItem f;
            f.flare = &flare;
            f.position = {0, 5, 20};
            queue.Add(f);

            Context().BeginFrame();
            renderer.Render(queue, Frame());
            canvas.Begin(Frame());
            canvas.PushClip({0, 0, 200, 200});
            canvas.DrawRect({10, 10, 50, 20}, {1, 0, 0, 1});
            canvas.DrawImageFilled({70, 10, 40, 40}, nullptr, glm::vec4(1.0f),
                                   {FillMethod::Radial360, 0.1f * float(n % 10), FillOrigin::Top, true});
            canvas.DrawText(*font, "Score 1234", {10, 100}, 20, glm::vec4(1.0f));
            canvas.PopClip();
            canvas.End();
            Context().Swap();
        };

        // Warm-up frames size the working lists, bake the font atlas and reach a full particle count.
        for (int n = 0; n < 150; ++n) frame(n);
        ASSERT_GT(renderer.Stats().drawCalls, 50u);
        {
            AllocationWindow window;
            for (int n = 150; n < 153; ++n) frame(n);
            window.Close();
            EXPECT_EQ(window.Count(), 0);
        }
    }
}

// The same for whole frames of a scene: the render system refills its queue from the components in place.
TEST_F(SteadyFrame, SceneFramesThroughTheRenderSystemAllocateNothing) {
    Renderer renderer;
    FixtureScene scene("scenes/monitor.json");
    const auto frame = [&] {
        Context().BeginFrame();
        scene.System().SetOutput(&renderer, Frame());
        scene.world.RunFrame(1.0f / 60.0f);
        Context().Swap();
    };
    for (int n = 0; n < 5; ++n) frame();
    ASSERT_EQ(renderer.Stats().cameras, 2u);
    {
        AllocationWindow window;
        for (int n = 0; n < 3; ++n) frame();
        window.Close();
        EXPECT_EQ(window.Count(), 0);
    }
}

}  // namespace
}  // namespace slipway::test
