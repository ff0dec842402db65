// Picture checks of the shading, the sky and the post pass: highlights, normal maps, the sky's gradient
// and sun, fog, FXAA, cut-outs and water. Each looks at what must be visible, compared with another
// place in the same picture or the same scene drawn another way, never at exact values.
#include "engine/render/RenderTestSupport.hpp"

#include "engine/render/MeshFactory.hpp"
#include "engine/render/Renderer.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace slipway::test {
namespace {

glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f),
             glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

float Brightest(const Image& image, glm::ivec4 rect, glm::ivec2* where = nullptr) {
    float best = 0.0f;
    for (int y = rect.y; y < rect.y + rect.w; ++y)
        for (int x = rect.x; x < rect.x + rect.z; ++x)
            if (const float l = Luminance(image.At(x, y)); l > best) {
                best = l;
                if (where) *where = {x, y};
            }
    return best;
}

class Shading : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (IsSkipped()) return;
        Use({});
    }
    void Use(const RendererSettings& settings) {
        renderer = std::make_unique<Renderer>(settings);
        ASSERT_TRUE(renderer->IsReady());
    }
    void Begin(const Camera& camera) {
        queue.Clear();
        queue.ambient = glm::vec3(0.2f);
        queue.Add(camera);
    }
    Image Draw(const char* name = nullptr) {
        Context().BeginFrame();
        renderer->Render(queue, Frame());
        Image image = Capture();
        std::string error;
        if (name) image.WritePng(OutputPath(name), error);
        return image;
    }
    glm::vec2 Screen(const Camera& camera, glm::vec3 world) {
        return glm::vec2(camera.WorldToScreenPoint(world, camera.TargetSize(Context().Size())));
    }
    static Camera Looking(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
        Camera c;
        c.position = position;
        c.rotation = glm::quat(glm::radians(eulerDegrees));
        c.clearColor = {0.1f, 0.1f, 0.1f, 1.0f};
        c.farClip = 500.0f;
        return c;
    }

    std::unique_ptr<Renderer> renderer;
    RenderQueue queue;
    Mesh sphere = MeshFactory::Sphere(1.0f, 48, 32);
    Mesh quad = MeshFactory::Quad(2.0f, 2.0f);
    Mesh plane = MeshFactory::Plane(40.0f, 40.0f);
    Mesh box = MeshFactory::Box();
};

// The sun behind the camera: a smooth sphere shows a small, near-white highlight where it mirrors the
// sun, far brighter than its diffuse shading beside it; a fully rough one has no such spot.
TEST_F(Shading, SmoothSphereShowsTheSunsHighlightAndARoughOneDoesNot) {
    const Camera camera = Looking({0, 0, -5});
    Light sun;
    sun.direction = glm::normalize(glm::vec3(-0.3f, -0.4f, 1.0f));
    const auto draw = [&](float roughness, const char* name) {
        Begin(camera);
        queue.Add(sun);
        static Material m("sphere");
        m = Material("sphere");
        m.color = {0.6f, 0.1f, 0.1f, 1.0f};
        m.roughness = roughness;
        queue.Add(DrawItem{&sphere, 0, &m, At({0, 0, 0})});
        return Draw(name);
    };
    const glm::vec2 centre = Screen(camera, {0, 0, 0});
    const glm::ivec4 disc(int(centre.x) - 60, int(centre.y) - 60, 120, 120);
    const Image smooth = draw(0.15f, "highlight-smooth.png");
    glm::ivec2 spot{0};
    const float peak = Brightest(smooth, disc, &spot);
    const glm::u8vec4 hot = smooth.At(spot.x, spot.y);
    EXPECT_GT(int(hot.g), 150) << "the highlight is near white on a red ball";
    // The mirror point lies towards the sun from the centre (up and to the right on screen).
    EXPECT_GT(float(spot.x), centre.x);
    EXPECT_GT(float(spot.y), centre.y);
    const float beside = Luminance(PixelAt(smooth, centre + glm::vec2(25, -25)));
    EXPECT_GT(peak, beside + 0.3f);

    const Image rough = draw(1.0f, "highlight-rough.png");
    EXPECT_LT(Brightest(rough, disc), peak - 0.2f);
    EXPECT_LT(int(rough.At(spot.x, spot.y).g), int(hot.g) - 60) << "no white spot on a rough ball";
}

// A quad whose normal map tilts the left half's normals to the left and the right half's to the right,
// lit from the right: the right half is brighter. Without tangents the map is not applied.
TEST_F(Shading, NormalMapTiltsTheLightAndNeedsTangents) {
    Image tilt(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            tilt.Set(x, y, x < 8 ? glm::u8vec4(38, 128, 218, 255) : glm::u8vec4(218, 128, 218, 255));
    Material m("bumped");
    m.color = {0.7f, 0.7f, 0.7f, 1.0f};
    m.normalTexture = Texture::FromImage(std::move(tilt), "tilt",
                                         {TextureFilter::Nearest, TextureWrap::Clamp, ColorSpace::Linear});
    m.roughness = 1.0f;
    const Camera camera = Looking({0, 0, -4});
    Light sun;
    sun.direction = glm::normalize(glm::vec3(-1.0f, 0.0f, 0.6f));  // from the right, in front
    const auto draw = [&](const Mesh& mesh, const char* name) {
        Begin(camera);
        queue.Add(sun);
        queue.Add(DrawItem{&mesh, 0, &m, At({0, 0, 0})});
        return Draw(name);
    };
    const Image mapped = draw(quad, "normal-map.png");
    const float left = Luminance(PixelAt(mapped, Screen(camera, {-0.5f, 0, 0})));
    const float right = Luminance(PixelAt(mapped, Screen(camera, {0.5f, 0, 0})));
    EXPECT_GT(right, left + 0.15f);

    std::vector<Vertex> vertices(quad.Vertices().begin(), quad.Vertices().end());
    for (Vertex& v : vertices) v.tangent = glm::vec4(0.0f);
    Mesh bare("no tangents");
    bare.SetData(vertices, std::vector<std::uint32_t>(quad.Indices().begin(), quad.Indices().end()));
    const Image flat = draw(bare, "normal-map-no-tangents.png");
    EXPECT_NEAR(Luminance(PixelAt(flat, Screen(camera, {-0.5f, 0, 0}))),
                Luminance(PixelAt(flat, Screen(camera, {0.5f, 0, 0}))), 0.03f);
}

// A camera clearing to the sky, looking at the horizon with the sun ahead: deeper blue overhead, pale at
// the horizon, the sun's disc near white where the light comes from; below the horizon the sea.
TEST_F(Shading, SkyRunsFromZenithToAPaleHorizonWithTheSunsDisc) {
    Camera camera = Looking({0, 5, 0}, {-20, 0, 0});
    camera.clear = ClearMode::Sky;
    camera.fieldOfView = 90.0f;
    Begin(camera);
    queue.hasAtmosphere = true;
    queue.atmosphere.cloudCover = 0.0f;
    queue.atmosphere.hills = queue.atmosphere.town = false;
    Light sun;
    sun.direction = -glm::normalize(glm::vec3(0.35f, std::sin(glm::radians(25.0f)), 1.0f));
    queue.Add(sun);
    const Image image = Draw("sky.png");

    const glm::u8vec4 high =
        PixelAt(image, Screen(camera, camera.position + glm::vec3(-0.6f, 1.2f, 1.0f) * 50.0f));
    const glm::u8vec4 horizon =
        PixelAt(image, Screen(camera, camera.position + glm::vec3(-0.6f, 0.02f, 1.0f) * 400.0f));
    EXPECT_GT(int(high.b), int(high.r) + 60) << "clear blue above";
    EXPECT_GT(Luminance(horizon), Luminance(high) + 0.1f) << "paler towards the horizon";
    EXPECT_LT(int(horizon.b) - int(horizon.r), int(high.b) - int(high.r)) << "less saturated at the horizon";

    const glm::vec2 sunAt = Screen(camera, camera.position - sun.direction * 400.0f);
    const glm::u8vec4 disc = PixelAt(image, sunAt);
    EXPECT_GT(int(disc.r), 245);
    EXPECT_GT(int(disc.g), 235);
    EXPECT_GT(Luminance(disc), Luminance(PixelAt(image, sunAt + glm::vec2(60, 0))) + 0.1f);

    const glm::u8vec4 sea =
        PixelAt(image, Screen(camera, camera.position + glm::vec3(0, -1.0f, 1.2f) * 10.0f));
    EXPECT_LT(Luminance(sea), Luminance(horizon) - 0.1f)
        << "the sea below the horizon is darker than the haze";
}

// Two equal boxes, one near and one far: fog draws the far one towards the horizon's colour, the near
// one keeps its own; without an atmosphere neither is fogged.
TEST_F(Shading, FogFadesDistantThingsToTheHorizonColour) {
    Camera camera = Looking({0, 2, 0});
    camera.clear = ClearMode::Sky;
    Material red("red");
    red.color = {0.8f, 0.05f, 0.05f, 1.0f};
    const auto draw = [&](bool fogged, const char* name) {
        Begin(camera);
        queue.hasAtmosphere = fogged;
        queue.atmosphere.fogDensity = 0.01f;
        queue.atmosphere.fogHeightFalloff = 0.0f;
        queue.atmosphere.hills = queue.atmosphere.town = false;
        queue.atmosphere.cloudCover = 0.0f;
        queue.Add(Light{LightType::Directional, {}, glm::normalize(glm::vec3(0.3f, -0.5f, 1.0f))});
        queue.Add(DrawItem{&box, 0, &red, At({-1.5f, 2, 8})});
        queue.Add(DrawItem{&box, 0, &red, At({12.0f, 2, 200}, glm::vec3(20.0f))});
        return Draw(name);
    };
    const Image fog = draw(true, "fog.png");
    const glm::u8vec4 nearBox = PixelAt(fog, Screen(camera, {-1.5f, 2, 7.5f}));
    const glm::u8vec4 farBox = PixelAt(fog, Screen(camera, {12.0f, 2, 190}));
    const glm::u8vec4 haze = PixelAt(fog, Screen(camera, {90, 2.5f, 400}));
    EXPECT_GT(int(nearBox.r), int(nearBox.b) + 100) << "the near box keeps its red";
    EXPECT_LT(int(farBox.r) - int(farBox.b), 60) << "the far box has faded";
    EXPECT_TRUE(Near(farBox, ToFloat(haze), 0.15f))
        << "towards the horizon's colour: far box " << int(farBox.r) << "," << int(farBox.g) << ","
        << int(farBox.b) << " haze " << int(haze.r) << "," << int(haze.g) << "," << int(haze.b);

    const Image clear = draw(false, "no-fog.png");
    const glm::u8vec4 farClear = PixelAt(clear, Screen(camera, {12.0f, 2, 190}));
    EXPECT_GT(int(farClear.r), int(farClear.b) + 100);
}

// A diagonal white-on-black edge: FXAA, multisampling and a reduced render scale (scaled up by the post
// pass) each leave more pixels between the two along it than the plain frame, and the flat parts
// untouched.
TEST_F(Shading, FxaaMultisamplingAndRenderScaleSoftenAnEdge) {
    const Camera camera = Looking({0, 0, -4});
    Material white("white");
    white.lit = false;
    struct Case {
        const char* name;
        bool fxaa;
        int msaa;
        float scale;
    };
    const auto draw = [&](const Case& c, const char* name) {
        RendererSettings s;
        s.fxaa = c.fxaa;
        s.msaaSamples = c.msaa;
        s.renderScale = c.scale;
        Use(s);
        Begin(camera);
        queue.Add(DrawItem{
            &quad, 0, &white,
            At({0.3f, -0.2f, 0}, glm::vec3(2.0f), glm::angleAxis(glm::radians(12.0f), glm::vec3(0, 0, 1)))});
        return Draw(name);
    };
    const auto between = [](const Image& image) {
        int n = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                if (const int g = image.At(x, y).g; g > 60 && g < 200) ++n;
        return n;
    };
    const Image plain = draw({"plain", false, 0, 1.0f}, "edge-plain.png");
    for (const Case& c :
         {Case{"fxaa", true, 0, 1.0f}, Case{"msaa", false, 4, 1.0f}, Case{"scale", false, 0, 0.5f}}) {
        SCOPED_TRACE(c.name);
        const Image smoothed = draw(c, (std::string("edge-") + c.name + ".png").c_str());
        EXPECT_GT(between(smoothed), between(plain) + 100);
        EXPECT_TRUE(PixelNear(smoothed, Screen(camera, {0.3f, -0.2f, 0}), {1, 1, 1, 1}, 0.02f));
        EXPECT_TRUE(PixelNear(smoothed, {5, 5}, {0.1f, 0.1f, 0.1f, 1}, 0.02f));
    }
}

// A glowing lamp (emission well above white) on a dark background: with bloom its light spills past its
// edge, without it the background beside it stays dark; a dim grey ball beside it gets no glow.
TEST_F(Shading, BloomSpillsBrightEmissionPastItsEdge) {
    const Camera camera = Looking({0, 0, -6});
    Material lamp("lamp");
    lamp.color = {0.2f, 0.2f, 0.2f, 1.0f};
    lamp.emissive = {1.0f, 0.8f, 0.4f};
    lamp.emissiveStrength = 8.0f;
    Material grey("grey");
    grey.color = {0.3f, 0.3f, 0.3f, 1.0f};
    const auto draw = [&](bool bloom, const char* name) {
        RendererSettings s;
        s.bloom = bloom;
        Use(s);
        Begin(camera);
        queue.Add(DrawItem{&sphere, 0, &lamp, At({-1.5f, 0, 0}, glm::vec3(0.5f))});
        queue.Add(DrawItem{&sphere, 0, &grey, At({1.5f, 0, 0}, glm::vec3(0.5f))});
        return Draw(name);
    };
    const Image plain = draw(false, "bloom-off.png");
    const Image glowing = draw(true, "bloom-on.png");
    const glm::vec2 besideLamp = Screen(camera, {-1.5f, 0.75f, 0});
    const glm::vec2 besideBall = Screen(camera, {1.5f, 0.75f, 0});
    EXPECT_GT(Luminance(PixelAt(glowing, besideLamp)), Luminance(PixelAt(plain, besideLamp)) + 0.05f);
    EXPECT_NEAR(Luminance(PixelAt(glowing, besideBall)), Luminance(PixelAt(plain, besideBall)), 0.02f);
    EXPECT_GT(Luminance(PixelAt(plain, Screen(camera, {-1.5f, 0, -0.5f}))), 0.8f)
        << "the lamp burns near white";
}

// A small inset view beside the main one reuses the main view's shadow map (the casters are drawn once)
// and still shows the shadow; a second full-size view draws its own.
TEST_F(Shading, AnInsetViewReusesTheMainViewsShadowMap) {
    Camera main = Looking({0, 6, -8}, {35, 0, 0});
    Camera inset = Looking({0, 8, -0.01f}, {90, 0, 0});
    inset.viewport = {0.0f, 0.0f, 0.3f, 0.3f};
    inset.clear = ClearMode::DepthOnly;
    inset.depth = 1.0f;
    Light sun;
    sun.direction = glm::normalize(glm::vec3(1, -1, 0));  // the box's shadow falls towards +x
    sun.shadows = true;
    Material grey("grey");
    grey.color = {0.5f, 0.5f, 0.5f, 1.0f};
    const auto draw = [&](const Camera& second) {
        Begin(main);
        queue.Add(second);
        queue.Add(sun);
        queue.Add(DrawItem{&plane, 0, &grey, At({0, 0, 0})});
        queue.Add(DrawItem{&box, 0, &grey, At({0, 2, 0}, glm::vec3(1.5f))});
        return Draw(second.viewport.z < 1.0f ? "inset-shadow.png" : "inset-full.png");
    };
    const Image image = draw(inset);
    EXPECT_EQ(renderer->Stats().shadowCasters, 2u) << "one shadow pass";
    // In the inset, looking straight down: the box's shadow beside it, and open ground on its other side.
    const float shadow = Luminance(PixelAt(image, Screen(inset, {2.0f, 0, 0})));
    const float open = Luminance(PixelAt(image, Screen(inset, {-2.5f, 0, 0})));
    EXPECT_LT(shadow, open - 0.1f) << "the shadow shows in the inset";

    Camera second = inset;
    second.viewport = {0.0f, 0.0f, 1.0f, 1.0f};
    draw(second);
    EXPECT_EQ(renderer->Stats().shadowCasters, 4u) << "a full-size view draws its own";
}

// The shadow pass draws what can shade the view and nothing else: a pillar outside the view whose shadow
// falls into it still casts, one whose shadow falls away from the view is left out of the map.
TEST_F(Shading, CastersOutsideTheViewCastOnlyWhereTheirShadowReachesIt) {
    const Camera camera = Looking({0, 10, 0}, {90, 0, 0});
    Light sun;
    sun.direction = glm::normalize(glm::vec3(1, -1, 0));  // shadows fall towards +x
    sun.shadows = true;
    Material grey("grey");
    grey.color = {0.5f, 0.5f, 0.5f, 1.0f};
    Begin(camera);
    queue.Add(sun);
    queue.Add(DrawItem{&plane, 0, &grey, At({0, 0, 0})});
    queue.Add(DrawItem{&box, 0, &grey, At({-9, 3, 0}, {1, 6, 1})});  // its shadow reaches x = -2.5
    queue.Add(DrawItem{&box, 0, &grey, At({12, 3, 0}, {1, 6, 1})});  // its shadow runs off to +x
    const Image image = Draw("casters-outside.png");
    ASSERT_LT(Screen(camera, {-6.5f, 3, 0}).x, 0.0f) << "the left pillar is outside the view";
    EXPECT_EQ(renderer->Stats().shadowCasters, 2u) << "the ground and the left pillar";
    const float shadow = Luminance(PixelAt(image, Screen(camera, {-4.0f, 0, 0})));
    const float open = Luminance(PixelAt(image, Screen(camera, {-4.0f, 0, 2.5f})));
    EXPECT_LT(shadow, open - 0.1f) << "the left pillar's shadow shows in the view";
}

// A texture opaque on its left half and clear on its right: a cut-out material shows the background
// through the clear half, an opaque one with the same texture does not.
TEST_F(Shading, CutoutDropsTexelsBelowTheCutoff) {
    Image half(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) half.Set(x, y, {40, 200, 60, std::uint8_t(x < 4 ? 255 : 0)});
    Material leaf("leaf");
    leaf.mainTexture =
        Texture::FromImage(std::move(half), "half", {TextureFilter::Nearest, TextureWrap::Clamp});
    leaf.renderMode = RenderMode::Cutout;
    const Camera camera = Looking({0, 0, -4});
    const auto draw = [&](RenderMode mode, const char* name) {
        leaf.renderMode = mode;
        Begin(camera);
        queue.Add(Light{LightType::Directional, {}, {0, 0, 1}});
        queue.Add(DrawItem{&quad, 0, &leaf, At({0, 0, 0})});
        return Draw(name);
    };
    const Image cut = draw(RenderMode::Cutout, "cutout.png");
    const glm::u8vec4 kept = PixelAt(cut, Screen(camera, {-0.5f, 0, 0}));
    EXPECT_GT(int(kept.g), int(kept.r) + 60) << "the opaque half";
    EXPECT_TRUE(PixelNear(cut, Screen(camera, {0.5f, 0, 0}), {0.1f, 0.1f, 0.1f, 1}, 0.03f))
        << "background through the cut";
    const Image solid = draw(RenderMode::Opaque, "cutout-opaque.png");
    EXPECT_GT(int(PixelAt(solid, Screen(camera, {0.5f, 0, 0})).g), 100);
}

// Water seen at a grazing angle mirrors the pale sky; seen from above it shows its deep body. A plain
// material of the same colour does neither.
TEST_F(Shading, WaterMirrorsTheSkyAtGrazingAnglesAndShowsItsDepthFromAbove) {
    Material water("water");
    water.color = {0.25f, 0.55f, 0.55f, 1.0f};
    water.water = true;
    water.roughness = 0.1f;
    water.textureScale = {8, 8};
    Light sun;
    sun.direction = glm::normalize(glm::vec3(0.2f, -0.7f, 1.0f));  // behind the view: no glitter
    const auto draw = [&](const Camera& camera, const Material& m, const char* name) {
        Begin(camera);
        queue.hasAtmosphere = true;
        queue.atmosphere.fogDensity = 0.0f;
        queue.Add(sun);
        queue.Add(DrawItem{&plane, 0, &m, At({0, 0, 0})});
        return Draw(name);
    };
    Camera low = Looking({0, 1.0f, -18}, {4, 0, 0});
    low.clear = ClearMode::Sky;
    Camera above = Looking({0, 15, 0}, {90, 0, 0});
    above.clear = ClearMode::Sky;
    const Image grazing = draw(low, water, "water-grazing.png");
    const Image down = draw(above, water, "water-above.png");
    const float farWater = Luminance(PixelAt(grazing, Screen(low, {0, 0, 15})));
    const float belowWater = Luminance(PixelAt(down, Screen(above, {0.5f, 0, 0.5f})));
    EXPECT_GT(farWater, belowWater + 0.15f) << "the sky mirrored at a grazing angle";
    const glm::u8vec4 deep = PixelAt(down, Screen(above, {0.5f, 0, 0.5f}));
    EXPECT_GT(int(deep.g) + int(deep.b), 2 * int(deep.r) + 20) << "blue-green body";

    Material plain = water;
    plain.water = false;
    plain.roughness = 1.0f;
    const Image flat = draw(low, plain, "water-plain-grazing.png");
    EXPECT_LT(Luminance(PixelAt(flat, Screen(low, {0, 0, 15}))), farWater - 0.1f);
}

// The low preset's size cap halves large textures at upload, averaging in linear light.
TEST_F(Shading, TextureCapHalvesLargePicturesAtUpload) {
    Image stripes(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) stripes.Set(x, y, x % 2 ? glm::u8vec4(255) : glm::u8vec4(0, 0, 0, 255));
    auto texture = Texture::FromImage(std::move(stripes), "stripes");
    Texture::SetMaxUploadSize(16);
    texture->Bind(0);
    Texture::SetMaxUploadSize(0);
    EXPECT_EQ(texture->UploadedWidth(), 16);
    EXPECT_EQ(texture->Width(), 64) << "the pixels on the CPU stay whole";
    std::vector<std::uint8_t> texels(16 * 8 * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Half white in linear light is sRGB 188, not 128.
    EXPECT_NEAR(int(texels[0]), 188, 3);
}

}  // namespace
}  // namespace slipway::test
