// A textured glTF cube (its picture embedded in the .glb) drawn through a MeshRenderer: the picture
// shows the right way up and round on the faces that look at the camera, for a node left as it is and
// for one the file turns.
#include "engine/model/GltfTestFiles.hpp"
#include "engine/render/RenderTestSupport.hpp"

#include "engine/core/Asset.hpp"
#include "engine/core/World.hpp"
#include "engine/model/ModelAssets.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/components/Camera.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/SceneLoader.hpp"

#include <fstream>
#include <iterator>
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::test {
namespace {

// A unit cube in the file's right-handed frame, every face counter-clockwise from outside with the
// whole picture on it (v = 0 at the top, as glTF counts), and the picture itself in the buffer.
GltfFile TexturedCube(const std::string& png) {
    GltfFile f;
    std::vector<float> pos, nrm, uv;
    std::vector<std::uint16_t> idx;
    const glm::vec3 faces[6][3] = {// normal, u direction, up direction with cross(u, up) = normal
                                   {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
                                   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    for (const auto& face : faces) {
        const glm::vec3 n = face[0], u = face[1], up = face[2];
        const std::uint16_t base = std::uint16_t(pos.size() / 3);
        const glm::vec3 corners[4] = {n * 0.5f - u * 0.5f - up * 0.5f, n * 0.5f + u * 0.5f - up * 0.5f,
                                      n * 0.5f + u * 0.5f + up * 0.5f, n * 0.5f - u * 0.5f + up * 0.5f};
        const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            pos.insert(pos.end(), {corners[i].x, corners[i].y, corners[i].z});
            nrm.insert(nrm.end(), {n.x, n.y, n.z});
            uv.insert(uv.end(), {uvs[i].x, uvs[i].y});
        }
        idx.insert(idx.end(), {base, std::uint16_t(base + 1), std::uint16_t(base + 2), base,
                               std::uint16_t(base + 2), std::uint16_t(base + 3)});
    }
    const int p = f.Floats(pos, "VEC3", 3), n = f.Floats(nrm, "VEC3", 3), t = f.Floats(uv, "VEC2", 2);
    const int i = f.Accessor(f.View(idx), 5123, idx.size(), "SCALAR");
    const int image = f.View(std::vector<char>(png.begin(), png.end()));
    f.doc["images"] = {{{"bufferView", image}, {"mimeType", "image/png"}}};
    f.doc["samplers"] = {{{"magFilter", 9728}, {"minFilter", 9728}}};
    f.doc["textures"] = {{{"source", 0}, {"sampler", 0}}};
    f.doc["extensionsUsed"] = {"KHR_materials_unlit"};
    f.doc["materials"] = {{{"name", "Picture"},
                           {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}},
                           {"extensions", {{"KHR_materials_unlit", nlohmann::json::object()}}}}};
    f.Mesh({{{"attributes", {{"POSITION", p}, {"NORMAL", n}, {"TEXCOORD_0", t}}},
             {"indices", i},
             {"material", 0}}},
           "Cube");
    const float s = std::sqrt(0.5f);
    // Left as it is, and turned 90 degrees about the file's +Y so that its -X face looks at the file's +Z.
    f.Node({{"name", "Plain"}, {"mesh", 0}, {"translation", {-1, 0, 0}}});
    f.Node({{"name", "Turned"}, {"mesh", 0}, {"translation", {1, 0, 0}}, {"rotation", {0, s, 0, s}}});
    f.Scene({0, 1});
    return f;
}

class ModelPicture : public GpuTest {};

TEST_F(ModelPicture, ATexturedCubeShowsItsPictureTheRightWayRound) {
    ScopedEngineContext context;
    ScratchContent content("model-picture");
    // Top left red, top right green, bottom row blue: flipped or mirrored faces show at once.
    Image picture(2, 2, {0, 0, 255, 255});
    picture.Set(0, 1, {255, 0, 0, 255});
    picture.Set(1, 1, {0, 255, 0, 255});
    std::string error;
    const std::string pngPath = (content.root / "picture.png").string();
    ASSERT_TRUE(picture.WritePng(pngPath, error)) << error;
    std::ifstream in(pngPath, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    content.Write("models/cube.glb", TexturedCube(png).Glb());

    RegisterRenderComponents();
    ModelAssets::RegisterLoaders();
    Content::SetRoot(content.root.string());
    render::RenderSystem::SetScreenSize({kWidth, kHeight});
    {
        // The file's +Z is the engine's -Z: a camera on the -Z side looking along +Z sees the file's front.
        World world;
        LoadReport report;
        SceneLoader::LoadFromString(world, R"({ "objects": [
            { "name": "Camera", "position": [0, 0, -4],
              "components": [ { "type": "Camera", "backgroundColor": "#1a1a1a" } ] },
            { "name": "Cubes", "components": [ { "type": "MeshRenderer", "mesh": "models/cube.glb" } ] } ] })",
                                    "scenes/cube.json", report);
        EXPECT_TRUE(report.Ok());
        auto* camera = world.FindObject("Camera")->GetComponent<render::Camera>();
        Renderer renderer;
        Context().BeginFrame();
        render::RenderSystem::For(world).SetOutput(&renderer, Frame());
        world.RunFrame(1.0f / 60.0f);
        const Image image = Capture();
        image.WritePng(OutputPath("model-textured-cube.png"), error);

        for (float x : {-1.0f, 1.0f}) {
            const auto at = [&](float dx, float dy) {
                return glm::vec2(camera->WorldToScreenPoint(glm::vec3(x + dx, dy, -0.5f)));
            };
            EXPECT_TRUE(PixelNear(image, at(-0.25f, 0.25f), {1, 0, 0, 1}))
                << "red at the top left of cube " << x;
            EXPECT_TRUE(PixelNear(image, at(0.25f, 0.25f), {0, 1, 0, 1}))
                << "green at the top right of cube " << x;
            EXPECT_TRUE(PixelNear(image, at(0.0f, -0.25f), {0, 0, 1, 1})) << "blue below on cube " << x;
        }
        EXPECT_TRUE(PixelNear(image, glm::vec2(camera->WorldToScreenPoint(glm::vec3(0, 1.2f, 0))),
                              {0.1f, 0.1f, 0.1f, 1}))
            << "background above the cubes";
    }
}

}  // namespace
}  // namespace slipway::test
