// The render components and content files without any GL context: material files and their mistakes,
// scene loading (primitives, OBJ files, shared and instanced materials), and the queue the render system
// fills from what is enabled.
#include "engine/render/RenderSceneSupport.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/GpuContext.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/render/components/Light.hpp"
#include "engine/render/components/LightFlicker.hpp"
#include "engine/render/components/MeshRenderer.hpp"
#include "engine/render/components/ParticleEmitter.hpp"
#include "engine/render/components/Sky.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::test {
namespace {

TEST(MaterialFile, ReadsEveryProperty) {
    Material m;
    std::vector<std::string> errors;
    EXPECT_TRUE(RenderAssets::ParseMaterial(R"(// comments are allowed
        { "color": "#ff800040", "offset": [0.5, 0.25], "scale": [2, 4], "renderMode": "Cutout",
          "alphaCutoff": 0.3, "lit": false, "doubleSided": true })",
                                            "m.json", m, errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_NEAR(m.color.g, 128.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(m.color.a, 64.0f / 255.0f, 1e-5f);
    EXPECT_EQ(m.textureOffset, glm::vec2(0.5f, 0.25f));
    EXPECT_EQ(m.textureScale, glm::vec2(2.0f, 4.0f));
    EXPECT_EQ(m.renderMode, RenderMode::Cutout);
    EXPECT_FLOAT_EQ(m.alphaCutoff, 0.3f);
    EXPECT_FALSE(m.lit);
    EXPECT_TRUE(m.doubleSided);

    Material steel;
    EXPECT_TRUE(RenderAssets::ParseMaterial(
        R"({ "metallic": 1.5, "roughness": 0.35, "emissive": "#ff8000", "emissiveStrength": 4,
             "normalScale": 0.5, "occlusionStrength": 0.8 })",
        "s.json", steel, errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_FLOAT_EQ(steel.metallic, 1.0f);  // a fraction: clamped
    EXPECT_FLOAT_EQ(steel.roughness, 0.35f);
    EXPECT_NEAR(steel.emissive.g, 128.0f / 255.0f, 1e-5f);
    EXPECT_FLOAT_EQ(steel.emissiveStrength, 4.0f);
    EXPECT_FLOAT_EQ(steel.normalScale, 0.5f);
    EXPECT_FLOAT_EQ(steel.occlusionStrength, 0.8f);

    Material glass;
    EXPECT_TRUE(RenderAssets::ParseMaterial(R"({ "color": [1, 1, 1, 0.5], "transparent": true })", "g.json",
                                            glass, errors));
    EXPECT_EQ(glass.renderMode, RenderMode::Transparent);
}

TEST(MaterialFile, MistakesNameTheFileAndPropertyAndKeepTheDefault) {
    Content::SetRoot(SLIPWAY_TEST_DATA_DIR);
    const struct {
        const char* text;
        const char* expected;  // part of the one error
    } cases[] = {
        {R"({ "color": "red" })", "bad.json:/color: expected a colour"},
        {R"({ "color": [1, 0] })", "bad.json:/color: expected a colour"},
        {R"({ "scale": [1, "x"] })", "bad.json:/scale: expected [x, y]"},
        {R"({ "renderMode": "Glass" })", "bad.json:/renderMode: expected one of Opaque, Cutout"},
        {R"({ "lit": "yes" })", "bad.json:/lit: expected true or false"},
        {R"({ "colour": [1, 0, 0] })", "bad.json:/colour: no material property 'colour'"},
        {R"({ "mainTexture": "textures/nowhere.png" })",
         "bad.json:/mainTexture: missing texture 'textures/nowhere.png'"},
        {R"({ "normalTexture": "textures/nowhere.png" })",
         "bad.json:/normalTexture: missing texture 'textures/nowhere.png'"},
        {R"({ "roughness": -1 })", "bad.json:/roughness: expected a number from 0 to 1000"},
        {R"({ "emissive": 3 })", "bad.json:/emissive: expected a colour"},
        {R"({ "metallic": 1e400 })", "bad.json:/metallic: expected a number a double can hold"},
        {R"({ "color": [1, 1e300, 0] })", "bad.json:/color: expected a colour"},
        {R"({ "color": [1, 0, 0], })", "bad.json:/: not valid JSON at line 1, column 23"},
        {R"([1, 2])", "bad.json: expected an object"},
    };
    for (const auto& c : cases) {
        Material m;
        std::vector<std::string> errors;
        EXPECT_FALSE(RenderAssets::ParseMaterial(c.text, "bad.json", m, errors)) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
        EXPECT_EQ(m.color, glm::vec4(1.0f)) << c.text;
        EXPECT_EQ(m.textureScale, glm::vec2(1.0f)) << c.text;
        EXPECT_EQ(m.renderMode, RenderMode::Opaque) << c.text;
        EXPECT_FALSE(m.mainTexture) << c.text;
    }
    Content::SetRoot(SLIPWAY_CONTENT_DIR);
}

TEST(RenderTextureFile, SizesAreWholePixelsWithinLimits) {
    // The starting 256 differs from both sizes in the file, so a parse that wrote nothing would be
    // noticed.
    int w = 256, h = 256;
    std::vector<std::string> errors;
    EXPECT_TRUE(RenderAssets::ParseRenderTexture(R"({ "width": 64, "height": 32 })", "rt", w, h, errors));
    EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(64, 32));
    // Three separate mistakes: a zero width, a fractional height and an unknown key. Three errors
    // show that parsing carries on after the first one.
    EXPECT_FALSE(
        RenderAssets::ParseRenderTexture(R"({ "width": 0, "height": 1.5, "depth": 2 })", "rt", w, h, errors));
    EXPECT_EQ(errors.size(), 3u);
    // A failed parse leaves the outputs as they were, here 64 by 32 from the successful call.
    EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(64, 32));
}

// Loading and validating content must work where no GL context can ever exist (headless runs, --validate).
TEST(RenderScene, LoadsWithoutAGlContextAndFillsTheQueueFromWhatIsEnabled) {
    // Another test in the same binary may already have made a context. Only when the generation is
    // still 0 here can the check at the end say anything about loading.
    const bool noContext = GpuContext::Generation() == 0;
    FixtureScene scene("scenes/shapes.json");

    auto* box = scene.Find<render::MeshRenderer>("Red Box");
    auto* crate = scene.Find<render::MeshRenderer>("Crate");
    ASSERT_TRUE(box && box->GetMesh() && crate && crate->GetMesh());
    // The pointers are compared, so the primitive must be the one shared mesh and not an equal
    // copy.
    EXPECT_EQ(box->GetMesh(), RenderAssets::BuiltinMesh("box"));
    // Six faces of two triangles with three corners each give 36 indices.
    EXPECT_EQ(box->GetMesh()->Indices().size(), 36u);
    EXPECT_FALSE(crate->GetMesh()->Empty());  // the OBJ file

    RenderQueue queue;
    scene.System().BuildQueue(queue);
    // Every enabled renderer, whatever its layer (culling is the camera's); the disabled one is not there.
    EXPECT_EQ(queue.Items().size(), 5u);
    size_t hiddenLayer = 0;
    for (const DrawItem& item : queue.Items()) {
        ASSERT_TRUE(item.material);
        if (item.layer == 7) ++hiddenLayer;
    }
    EXPECT_EQ(hiddenLayer, 1u);
    ASSERT_EQ(queue.Cameras().size(), 1u);
    // Every bit is set except bit 7, so the camera skips the layer 7 item counted above although
    // that item is in the queue.
    EXPECT_EQ(queue.Cameras()[0].cullingMask, ~(1u << 7));
    EXPECT_EQ(queue.Cameras()[0].position, glm::vec3(0, 0, -10));
    ASSERT_EQ(queue.Lights().size(), 1u);
    EXPECT_EQ(queue.ambient, glm::vec3(0.3f, 0.2f, 0.1f));

    // Deactivating the object drops its renderer as well. The same queue is filled again, so a
    // count of 4 also shows that BuildQueue replaces the old contents; appending would give 5 + 4
    // = 9.
    scene.Find<render::MeshRenderer>("Green Sphere")->GetObject().SetActive(false);
    scene.System().BuildQueue(queue);
    EXPECT_EQ(queue.Items().size(), 4u);
    if (noContext) {
        EXPECT_EQ(GpuContext::Generation(), 0u) << "loading made a GL context";
    }
}

TEST(RenderScene, MaterialFilesAreSharedAndInstancesAreOwnCopies) {
    FixtureScene scene("scenes/shapes.json");
    auto* hidden = scene.Find<render::MeshRenderer>("Hidden Layer");
    auto* disabled = scene.Find<render::MeshRenderer>("Disabled");
    ASSERT_TRUE(hidden && disabled);
    // Same file, one material.
    EXPECT_EQ(hidden->SharedMaterial(), disabled->SharedMaterial());

    // From here this renderer has a material of its own, while the other one still uses the
    // material loaded from the file.
    Material* own = hidden->InstanceMaterial();
    ASSERT_TRUE(own);
    EXPECT_NE(own, hidden->SharedMaterial());
    // Black goes into the copy only; the shared material must stay white for everyone else using
    // the file.
    own->color = glm::vec4(0, 0, 0, 1);
    EXPECT_EQ(disabled->SharedMaterial()->color, glm::vec4(1.0f));
    // DrawMaterials gives the copy once there is one, and the shared material otherwise.
    EXPECT_EQ(hidden->DrawMaterials()[0], own);
    EXPECT_EQ(disabled->DrawMaterials()[0], disabled->SharedMaterial());
    // A new copy on each call would lose the colour set above.
    EXPECT_EQ(hidden->InstanceMaterial(), own);  // made once
}

TEST(RenderScene, AnUnknownMeshSaysWhichObjectAndDrawsNothing) {
    RegisterRenderComponents();
    // The capture has to exist before the mesh name is set and looked up, or the message could be
    // missed.
    LogCapture log;
    World world;
    Object& o = world.CreateObject("Mast");
    auto* r = o.AddComponent<render::MeshRenderer>();
    r->SetMeshName("pyramid");
    // An unknown name yields a null mesh, not a substitute, and BuildQueue then leaves the
    // renderer out even though nothing disabled it.
    EXPECT_FALSE(r->GetMesh());
    EXPECT_TRUE(log.Contains("MeshRenderer on 'Mast': mesh 'pyramid' is neither a primitive"));
    RenderQueue queue;
    render::RenderSystem::For(world).BuildQueue(queue);
    EXPECT_TRUE(queue.Items().empty());
}

TEST(RenderScene, TheMainCameraIsTheTaggedOneElseTheFirstDrawingToTheWindow) {
    FixtureScene scene("scenes/monitor.json");
    render::Camera* main = render::Camera::Main(scene.world);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->GetObject().name(), "Main Camera");
    // Without the tag the search falls through to its second rule, the first camera that draws to
    // the window.
    main->GetObject().SetTag("Untagged");
    // The monitor camera draws into a texture, so the other one is still the main one.
    EXPECT_EQ(render::Camera::Main(scene.world), main);
    // Only the monitor camera is left now, and a camera with a texture target never counts as
    // main, so the result is null.
    main->SetEnabled(false);
    EXPECT_EQ(render::Camera::Main(scene.world), nullptr);
    // World-to-screen agrees with the window's size.
    main->SetEnabled(true);
    // FixtureScene sets a 320 by 240 screen, so the origin lands in the middle at (160, 120). The
    // z of 3 is a distance, not a depth between 0 and 1.
    const Vec3 centre = main->WorldToScreenPoint(Vec3(0, 0, 0));
    EXPECT_NEAR(centre.x, 160.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 120.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 3.0f, 1e-4f);
}

TEST(RenderScene, UnusableCameraAndLightValuesAreNamedAndReplaced) {
    RegisterRenderComponents();
    const struct {
        const char* component;
        const char* expected;
    } cases[] = {
        {R"({ "type": "Camera", "fieldOfView": 0 })", "Camera on 'Probe': fieldOfView 0 is not between"},
        {R"({ "type": "Camera", "nearClipPlane": 5, "farClipPlane": 1 })",
         "clip planes 5 to 1 need 0 < near < far"},
        {R"({ "type": "Camera", "orthographicSize": -2 })", "orthographicSize -2 must be positive"},
        {R"({ "type": "Camera", "viewportRect": [0, 0, 0, 1] })", "viewportRect [0, 0, 0, 1] has no area"},
        {R"({ "type": "Light", "lightType": "Point", "range": 0 })",
         "Light on 'Probe': range 0 must be positive"},
        {R"({ "type": "Light", "intensity": -1 })", "intensity -1 must not be negative"},
        {R"({ "type": "Sky", "fogDensity": -0.5 })", "Sky on 'Probe': fogDensity -0.5 is outside 0 to 10"},
        {R"({ "type": "Sky", "exposure": 0 })", "exposure 0 is outside"},
        {R"({ "type": "Sky", "cloudCover": 2 })", "cloudCover 2 is outside 0 to 1"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        World world;
        LoadReport report;
        report.logErrors = false;
        SceneLoader::LoadFromString(
            world,
            std::string(R"({ "objects": [{ "name": "Probe", "components": [)") + c.component + "] }] }",
            "probe", report);
        EXPECT_TRUE(log.Contains(c.expected)) << c.component;
        RenderQueue queue;
        render::RenderSystem::For(world).BuildQueue(queue);
        // What reaches the renderer is the default again.
        if (!queue.Cameras().empty()) {
            const Camera& cam = queue.Cameras()[0];
            EXPECT_EQ(cam.fieldOfView, 60.0f);
            EXPECT_LT(cam.nearClip, cam.farClip);
            EXPECT_GT(cam.orthographicSize, 0.0f);
            EXPECT_GT(cam.viewport.z, 0.0f);
        }
        if (queue.hasAtmosphere) {
            EXPECT_GE(queue.atmosphere.fogDensity, 0.0f);
            EXPECT_GT(queue.atmosphere.exposure, 0.0f);
            EXPECT_LE(queue.atmosphere.cloudCover, 1.0f);
        }
        if (!queue.Lights().empty()) {
            EXPECT_GT(queue.Lights()[0].range, 0.0f);
            EXPECT_GE(queue.Lights()[0].intensity, 0.0f);
        }
    }
}

// The other components as the renderer receives them: an orthographic camera, a point light, a tinted
// sprite, particles that age on game time (and none from an emitter told not to play), and flares that
// sit at infinity when their object's light is the sun.
TEST(RenderScene, SpritesParticlesFlaresAndLightsReachTheQueue) {
    slipway::test::ScopedEngineContext context;
    RegisterRenderComponents();
    World world;
    LoadReport report;
    SceneLoader::LoadFromString(world, R"({ "objects": [
        { "name": "Map Camera", "position": [0, 50, 0], "rotation": [90, 0, 0],
          "components": [{ "type": "Camera", "projection": "Orthographic", "orthographicSize": 30,
                           "clearFlags": "DepthOnly", "depth": 2 }] },
        { "name": "Lamp", "position": [1, 2, 3],
          "components": [{ "type": "Light", "lightType": "Point", "range": 7, "color": [1, 0.5, 0] },
                         { "type": "LensFlare", "brightness": 0.5 }] },
        { "name": "Sun", "rotation": [90, 0, 0],
          "components": [{ "type": "Light" }, { "type": "LensFlare", "brightness": -1 }] },
        { "name": "Sign", "layer": 3,
          "components": [{ "type": "SpriteRenderer", "color": "#ff000080", "size": [2, 1], "additive": true }] },
        { "name": "Sparks", "components": [{ "type": "ParticleEmitter", "rate": 60, "lifetime": 5 }] },
        { "name": "Held", "components": [{ "type": "ParticleEmitter", "rate": 60, "playOnAwake": false }] } ] })",
                                "others", report);
    ASSERT_TRUE(report.Ok()) << report.Errors()[0].ToString();
    for (int i = 0; i < 30; ++i) world.RunFrame(1.0f / 60.0f);

    RenderQueue queue;
    render::RenderSystem::For(world).BuildQueue(queue);
    ASSERT_EQ(queue.Cameras().size(), 1u);
    EXPECT_EQ(queue.Cameras()[0].projection, Projection::Orthographic);
    EXPECT_EQ(queue.Cameras()[0].orthographicSize, 30.0f);
    EXPECT_EQ(queue.Cameras()[0].clear, ClearMode::DepthOnly);
    ASSERT_EQ(queue.Lights().size(), 2u);
    EXPECT_EQ(queue.Lights()[0].type, LightType::Point);
    EXPECT_EQ(queue.Lights()[0].position, glm::vec3(1, 2, 3));
    EXPECT_EQ(queue.Lights()[0].range, 7.0f);
    EXPECT_NEAR(queue.Lights()[1].direction.y, -1.0f, 1e-5f);  // the sun turned to look down

    ASSERT_EQ(queue.Sprites().size(), 1u);
    EXPECT_EQ(queue.Sprites()[0].size, glm::vec2(2, 1));
    EXPECT_NEAR(queue.Sprites()[0].tint.a, 128.0f / 255.0f, 1e-5f);
    EXPECT_EQ(queue.Sprites()[0].layer, 3u);
    EXPECT_TRUE(queue.Sprites()[0].additive);

    ASSERT_EQ(queue.Particles().size(), 2u);
    EXPECT_NEAR(double(queue.Particles()[0].system->Particles().size()), 30.0, 2.0);  // half a second at 60/s
    EXPECT_TRUE(queue.Particles()[1].system->Particles().empty());

    ASSERT_EQ(queue.Flares().size(), 2u);
    EXPECT_FALSE(queue.Flares()[0].directional);
    EXPECT_EQ(queue.Flares()[0].brightness, 0.5f);
    EXPECT_TRUE(queue.Flares()[1].directional);
    EXPECT_EQ(queue.Flares()[1].brightness, 0.0f);  // below zero reads as hidden
}

// A scene's Sky reaches the queue as its atmosphere (colours as written, the backdrop's switches) and a
// camera may clear to it; a disabled Sky leaves the frame without one.
TEST(RenderScene, TheSkyAndCamerasClearingToItReachTheQueue) {
    RegisterRenderComponents();
    World world;
    LoadReport report;
    SceneLoader::LoadFromString(world, R"({ "objects": [
        { "name": "Eye", "components": [{ "type": "Camera", "clearFlags": "Sky" }] },
        { "name": "Air", "components": [{ "type": "Sky", "zenithColor": "#204080", "horizonColor": [0.9, 0.9, 0.8],
                                          "fogDensity": 0.01, "town": false, "seaLevel": -2, "exposure": 1.5 }] } ] })",
                                "sky", report);
    ASSERT_TRUE(report.Ok()) << report.Errors()[0].ToString();
    RenderQueue queue;
    render::RenderSystem::For(world).BuildQueue(queue);
    ASSERT_EQ(queue.Cameras().size(), 1u);
    EXPECT_EQ(queue.Cameras()[0].clear, ClearMode::Sky);
    ASSERT_TRUE(queue.hasAtmosphere);
    EXPECT_NEAR(queue.atmosphere.zenithColor.b, 128.0f / 255.0f, 1e-5f);
    EXPECT_EQ(queue.atmosphere.horizonColor, glm::vec3(0.9f, 0.9f, 0.8f));
    EXPECT_FLOAT_EQ(queue.atmosphere.fogDensity, 0.01f);
    EXPECT_FALSE(queue.atmosphere.town);
    EXPECT_TRUE(queue.atmosphere.hills);
    EXPECT_FLOAT_EQ(queue.atmosphere.seaLevel, -2.0f);
    EXPECT_FLOAT_EQ(queue.atmosphere.exposure, 1.5f);

    world.FindObject("Air")->GetComponent<render::Sky>()->SetEnabled(false);
    render::RenderSystem::For(world).BuildQueue(queue);
    EXPECT_FALSE(queue.hasAtmosphere);
}

// An emitter's object switched off ends its particles and switched on starts it afresh with its burst
// (the welding sparks and the paint spray are switched this way); a middle colour key reaches the system;
// a flickering light stays within its range and changes.
TEST(RenderScene, EmittersRestartWithTheirObjectAndLightsFlicker) {
    slipway::test::ScopedEngineContext context;
    RegisterRenderComponents();
    World world;
    LoadReport report;
    SceneLoader::LoadFromString(world, R"({ "objects": [
        { "name": "Torch", "active": false, "components": [
            { "type": "ParticleEmitter", "rate": 0, "burst": 12, "lifetime": 5, "midColor": [1, 0.5, 0, 1],
              "midColorTime": 0.3, "streak": 0.05 },
            { "type": "Light", "lightType": "Point" },
            { "type": "LightFlicker", "minIntensity": 1, "maxIntensity": 3, "rate": 30 } ] } ] })",
                                "torch", report);
    ASSERT_TRUE(report.Ok()) << report.Errors()[0].ToString();
    Object& torch = *world.FindObject("Torch", true);
    auto* emitter = torch.GetComponent<render::ParticleEmitter>();
    torch.SetActive(true);
    EXPECT_EQ(emitter->System().Particles().size(), 12u);
    const ColorOverLife& colors = emitter->System().Settings().color;
    ASSERT_EQ(colors.count, 3);
    EXPECT_EQ(colors.Evaluate(0.3f), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(emitter->System().Settings().streak, 0.05f);

    std::vector<float> levels;
    for (int i = 0; i < 30; ++i) {
        world.RunFrame(1.0f / 60.0f);
        levels.push_back(torch.GetComponent<render::Light>()->intensity);
    }
    for (float l : levels) {
        EXPECT_GE(l, 1.0f);
        EXPECT_LE(l, 3.0f);
    }
    EXPECT_GT(
        *std::max_element(levels.begin(), levels.end()) - *std::min_element(levels.begin(), levels.end()),
        0.5f);

    EXPECT_EQ(emitter->System().Particles().size(), 12u);
    torch.SetActive(false);
    EXPECT_TRUE(emitter->System().Particles().empty());
    torch.SetActive(true);
    EXPECT_EQ(emitter->System().Particles().size(), 12u);
}

}  // namespace
}  // namespace slipway::test
