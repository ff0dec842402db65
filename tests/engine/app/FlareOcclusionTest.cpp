// Lens flares fade out while scenery stands between the main camera and their light, and back in once
// the view is clear, for lamps and for the sun alike.
#include <gtest/gtest.h>

#include "engine/app/FlareOcclusion.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/PhysicsRegistration.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/components/LensFlare.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway {
namespace {

// The camera looks along +Z; the lamp stands 20 m ahead, the sun shines from straight above (its light
// points down), and the wall between camera and lamp can be moved aside or over the camera.
constexpr const char* kScene = R"({ "objects": [
    { "name": "Camera", "tag": "MainCamera", "position": [0, 1, 0], "components": [{ "type": "Camera" }] },
    { "name": "Lamp", "position": [0, 1, 20], "components": [{ "type": "LensFlare" }] },
    { "name": "Sun", "rotation": [90, 0, 0], "components": [
        { "type": "Light", "lightType": "Directional" }, { "type": "LensFlare" }] },
    { "name": "Wall", "position": [0, 1, 10], "components": [{ "type": "BoxCollider", "size": [4, 4, 0.5] }] }
] })";

struct FlareOcclusionTest : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        RegisterRenderComponents();
        RegisterPhysicsComponents();
        render::RenderSystem::For(world);
        occlusion = &FlareOcclusion::For(world);
        LoadReport report;
        SceneLoader::LoadFromString(world, kScene, "flares.json", report);
        ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
        lamp = world.FindByPath("Lamp")->GetComponent<render::LensFlare>();
        sun = world.FindByPath("Sun")->GetComponent<render::LensFlare>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0f / 60.0f);
    }
    void MoveWall(Vec3 to) {
        world.FindByPath("Wall")->transform().SetPosition(to);
        Frames(2);  // the physics scene takes the new pose on its next step
    }

    World world;
    FlareOcclusion* occlusion = nullptr;
    render::LensFlare* lamp = nullptr;
    render::LensFlare* sun = nullptr;
};

TEST_F(FlareOcclusionTest, AWallHidesTheLampAndFadesItBackWhenItMoves) {
    Frames(30);
    EXPECT_FLOAT_EQ(lamp->visibility, 0.0f);
    EXPECT_FLOAT_EQ(sun->visibility, 1.0f) << "nothing over the camera";

    MoveWall({30, 1, 10});
    const float afterTwo = lamp->visibility;
    EXPECT_GT(afterTwo, 0.0f);
    EXPECT_LT(afterTwo, 1.0f) << "it fades in, it does not pop";
    Frames(30);
    EXPECT_FLOAT_EQ(lamp->visibility, 1.0f);

    // A roof over the camera hides the sun but not the lamp ahead.
    MoveWall({0, 3, 0});
    world.FindByPath("Wall")->transform().SetEulerAngles({90, 0, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(sun->visibility, 0.0f);
    EXPECT_FLOAT_EQ(lamp->visibility, 1.0f);
}

TEST_F(FlareOcclusionTest, WithoutAMainCameraFlaresStayInView) {
    world.FindByPath("Camera")->SetActive(false);
    Frames(10);
    EXPECT_FLOAT_EQ(lamp->visibility, 1.0f);
    EXPECT_FLOAT_EQ(sun->visibility, 1.0f);
}

}  // namespace
}  // namespace slipway
