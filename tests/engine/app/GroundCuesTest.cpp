// The ground cues: a drop line runs from its hook straight down to the first solid surface below,
// skipping its own machine, and puts its ring there; a contact shadow lies on the same surface, fading
// with height; both hand the renderer flat pieces on that surface.
#include <gtest/gtest.h>

#include "engine/app/ContactShadow.hpp"
#include "engine/app/DropLine.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/PhysicsRegistration.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway {
namespace {

// A crane whose hook hangs 8 m above the ground (top at y 0), with its own box right under the hook (it
// must be skipped), and a 1 m high crate that can be slid under the hook. A trigger volume above the
// ground must not stop the ray either.
constexpr const char* kScene = R"({ "objects": [
    { "name": "Ground", "components": [{ "type": "BoxCollider", "size": [100, 1, 100], "center": [0, -0.5, 0] }] },
    { "name": "Zone", "position": [0, 3, 0], "components": [{ "type": "BoxCollider", "size": [4, 1, 4], "isTrigger": true }] },
    { "name": "Crate", "position": [20, 0.5, 0], "components": [{ "type": "BoxCollider", "size": [2, 1, 2] }] },
    { "name": "Crane", "components": [
        { "type": "DropLine", "origin": { "path": "Hook" } },
        { "type": "ContactShadow", "origin": { "path": "Hook" }, "fadeHeight": 16, "opacity": 0.5 } ],
      "children": [
        { "name": "Hook", "position": [0, 8, 0], "children": [
          { "name": "Load", "position": [0, -1, 0], "components": [{ "type": "BoxCollider", "size": [1, 1, 1] }] } ] } ] }
] })";

struct GroundCuesTest : ::testing::Test {
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        RegisterRenderComponents();
        RegisterPhysicsComponents();
        ComponentRegistry::Register<ContactShadow>("ContactShadow");
        ComponentRegistry::Register<DropLine>("DropLine");
        system = &render::RenderSystem::For(world);
        LoadReport report;
        SceneLoader::LoadFromString(world, kScene, "cues.json", report);
        ASSERT_TRUE(report.Ok()) << report.Errors().front().ToString();
        line = world.FindByPath("Crane")->GetComponent<DropLine>();
        shadow = world.FindByPath("Crane")->GetComponent<ContactShadow>();
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0f / 60.0f);
    }
    World world;
    render::RenderSystem* system = nullptr;
    DropLine* line = nullptr;
    ContactShadow* shadow = nullptr;
};

TEST_F(GroundCuesTest, TheLineReachesTheGroundPastItsOwnLoadAndTriggers) {
    ASSERT_TRUE(line->HasHit());
    EXPECT_NEAR(line->Length(), 8.0f, 1e-3f);
    EXPECT_NEAR(line->HitPoint().y, 0.0f, 1e-3f);
    EXPECT_EQ(line->HitObject()->name(), "Ground");

    ASSERT_TRUE(shadow->HasGround());
    EXPECT_NEAR(shadow->Height(), 8.0f, 1e-3f);
    EXPECT_NEAR(shadow->CurrentOpacity(), 0.25f, 1e-3f) << "half of the fade height: half as dark";

    // Something solid under the hook shortens the line to its top.
    world.FindByPath("Crate")->transform().SetPosition({0.0f, 0.5f, 0.0f});
    Frames(2);
    EXPECT_NEAR(line->Length(), 7.0f, 1e-3f);
    EXPECT_EQ(line->HitObject()->name(), "Crate");
    EXPECT_NEAR(shadow->Height(), 7.0f, 1e-3f);

    // Above the fade height the shadow is gone, and with nothing below there is no line at all.
    world.FindByPath("Crane/Hook")->transform().SetPosition({0.0f, 30.0f, 0.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(shadow->CurrentOpacity(), 0.0f);
    world.FindByPath("Crane/Hook")->transform().SetPosition({500.0f, 8.0f, 0.0f});
    Frames(1);
    EXPECT_FALSE(line->HasHit());
    EXPECT_FALSE(shadow->HasGround());
}

TEST_F(GroundCuesTest, TheRendererGetsTheLineTheRingTheShadowAndTheOutlineOnTheSurface) {
    RenderQueue queue;
    system->BuildQueue(queue);
    // Two crossed strips, the ring, the shadow.
    ASSERT_EQ(queue.Sprites().size(), 4u);
    const SpriteItem& ring = queue.Sprites()[2];
    EXPECT_NEAR(ring.model[3].y, 0.0f, 0.1f) << "the ring lies on the ground";
    EXPECT_NEAR(ring.model[2].y, 1.0f, 1e-3f) << "facing up";
    const SpriteItem& strip = queue.Sprites()[0];
    EXPECT_NEAR(strip.size.y, 8.0f, 1e-3f) << "the line is as long as the drop";

    line->SetLandingOutline({0.0f, 7.0f, 0.0f}, {1, 0, 0}, {2.0f, 1.0f}, Color{0, 1, 0, 1});
    system->BuildQueue(queue);
    EXPECT_EQ(queue.Sprites().size(), 8u) << "four edges of the footprint";
    for (size_t i = 3; i < 7; ++i) EXPECT_NEAR(queue.Sprites()[i].model[3].y, 0.0f, 0.1f);

    // A disabled line draws nothing; the shadow stays.
    line->SetEnabled(false);
    system->BuildQueue(queue);
    EXPECT_EQ(queue.Sprites().size(), 1u);
}

}  // namespace
}  // namespace slipway
