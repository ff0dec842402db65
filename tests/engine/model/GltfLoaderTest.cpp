// glTF import: the right- to left-handed conversion (facing, node poses), several primitives with their
// materials and vertex formats, computed normals and tangents, and clear errors for broken files.
#include "engine/model/GltfTestFiles.hpp"

#include "engine/core/Asset.hpp"
#include "engine/core/Log.hpp"
#include "engine/model/GltfLoader.hpp"
#include "engine/model/ModelAssets.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/scene/Content.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::test {
namespace {

constexpr int kFloat = 5126, kU8 = 5121, kU16 = 5123, kU32 = 5125;

class GltfTest : public ::testing::Test {
protected:
    slipway::test::ScopedEngineContext context;  // the content root and the model cache are the test's
    void SetUp() override {
        RegisterRenderComponents();
        ModelAssets::RegisterLoaders();
        Content::SetRoot(content.root.string());
    }
    std::shared_ptr<Model> Load(const std::string& path) {
        errors.clear();
        return GltfLoader::Load(path, errors);
    }
    bool HasError(const std::string& fragment) const {
        for (const auto& e : errors)
            if (e.find(fragment) != std::string::npos) return true;
        return false;
    }
    std::string AllErrors() const {
        std::string s;
        for (const auto& e : errors) s += e + "\n";
        return s;
    }
    ScratchContent content{"gltf"};
    std::vector<std::string> errors;
};

glm::vec3 FaceNormal(const Mesh& mesh, size_t triangle) {
    const auto v = mesh.Vertices();
    const auto i = mesh.Indices();
    const glm::vec3 a = v[i[triangle * 3]].position, b = v[i[triangle * 3 + 1]].position,
                    c = v[i[triangle * 3 + 2]].position;
    return glm::normalize(glm::cross(b - a, c - a));
}

TEST_F(GltfTest, TriangleKeepsItsFacingAndARotatedNodeItsPose) {
    // In the file (right-handed): a triangle at z = 1, counter-clockwise seen from +Z, so it faces +Z,
    // under a node turned 90 degrees about +Y and moved by (1, 2, 3), under a parent moved by (0, 0, 5).
    GltfFile f;
    const int pos = f.Floats(Triangle(0, 0, 1, 1, 0, 1, 0, 1, 1), "VEC3", 3);
    const int mesh = f.Mesh({{{"attributes", {{"POSITION", pos}}}}}, "Tri");
    const float s = std::sqrt(0.5f);
    const int child =
        f.Node({{"name", "Turned"}, {"mesh", mesh}, {"rotation", {0, s, 0, s}}, {"translation", {1, 2, 3}}});
    const int parent = f.Node({{"name", "Base"}, {"translation", {0, 0, 5}}, {"children", {child}}});
    f.Scene({parent});
    content.Write("models/tri.glb", f.Glb());

    const auto model = Load("models/tri.glb");
    ASSERT_TRUE(model) << AllErrors();
    EXPECT_TRUE(errors.empty()) << AllErrors();

    // The node's own mesh, in its own frame: z mirrored, still front-facing towards the file's +Z, which
    // is the engine's -Z; the computed flat normals agree with the winding.
    const int turned = model->FindNode("Turned");
    ASSERT_GE(turned, 0);
    const Mesh& local = *model->meshes[size_t(model->nodes[size_t(turned)].mesh)];
    ASSERT_EQ(local.Indices().size(), 3u);
    EXPECT_NEAR(FaceNormal(local, 0).z, -1.0f, 1e-5f);
    for (const Vertex& v : local.Vertices()) {
        EXPECT_NEAR(v.position.z, -1.0f, 1e-6f);
        EXPECT_NEAR(v.normal.z, -1.0f, 1e-5f);
    }

    // The pose: what the file's rotation does to its +X (it becomes the file's -Z) the engine's rotation
    // does to the engine's +X (it becomes the engine's +Z, the mirror of the file's -Z).
    const ModelNode& n = model->nodes[size_t(turned)];
    EXPECT_NEAR(glm::distance(n.rotation * glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(n.rotation * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(n.position, glm::vec3(1, 2, -3));

    // The whole file flattened: every corner where the file puts it, mirrored, and still facing the way
    // the file's world normal (+X after the turn) mirrors to (+X).
    const glm::quat fileTurn(s, 0, s, 0);
    const glm::vec3 fileCorners[] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    ASSERT_EQ(model->whole->Vertices().size(), 3u);
    for (const glm::vec3& p : fileCorners) {
        const glm::vec3 world = glm::vec3(0, 0, 5) + glm::vec3(1, 2, 3) + fileTurn * p;
        const glm::vec3 expected(world.x, world.y, -world.z);
        bool found = false;
        for (const Vertex& v : model->whole->Vertices())
            found = found || glm::distance(v.position, expected) < 1e-4f;
        EXPECT_TRUE(found) << expected.x << " " << expected.y << " " << expected.z;
    }
    EXPECT_NEAR(FaceNormal(*model->whole, 0).x, 1.0f, 1e-5f);
    EXPECT_NEAR(model->whole->Vertices()[0].normal.x, 1.0f, 1e-5f);

    // The tree the scene loader builds objects from.
    const ModelTreeInfo tree = model->Tree();
    ASSERT_EQ(tree.roots.size(), 1u);
    EXPECT_EQ(tree.roots[0].name, "Base");
    EXPECT_FALSE(tree.roots[0].hasMesh);
    EXPECT_EQ(tree.roots[0].position, glm::vec3(0, 0, -5));
    ASSERT_EQ(tree.roots[0].children.size(), 1u);
    EXPECT_TRUE(tree.roots[0].children[0].hasMesh);
}

TEST_F(GltfTest, MatrixNodesAndStoredNormalsAndTangentsConvertLikeTheRest) {
    // A node given by a matrix: translate (1, 2, 3), turned 90 degrees about +Y (column-major).
    GltfFile f;
    const int pos = f.Floats(Triangle(0, 0, 0, 1, 0, 0, 0, 1, 0), "VEC3", 3);
    const int nrm = f.Floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3);
    const int tng = f.Floats({1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1}, "VEC4", 4);
    const int mesh = f.Mesh({{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TANGENT", tng}}}}});
    f.Node({{"name", "M"}, {"mesh", mesh}, {"matrix", {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1}}});
    f.Scene({0});
    content.Write("models/m.glb", f.Glb());
    const auto model = Load("models/m.glb");
    ASSERT_TRUE(model) << AllErrors();
    const ModelNode& n = model->nodes[0];
    EXPECT_NEAR(glm::distance(n.position, glm::vec3(1, 2, -3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(n.rotation * glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    const Vertex& v = model->meshes[0]->Vertices()[0];
    EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
    EXPECT_EQ(v.tangent, glm::vec4(1, 0, 0, -1));  // direction mirrored, handedness flipped
    EXPECT_NEAR(FaceNormal(*model->meshes[0], 0).z, -1.0f, 1e-5f);
}

TEST_F(GltfTest, PrimitivesBecomeSubMeshesWithTheirMaterialsAndVertexFormats) {
    GltfFile f;
    // Primitive 0: a quad with u8 indices, u16-normalized texture coordinates and u8-normalized colours.
    const int quad = f.Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, "VEC3", 3);
    const int uv = f.Accessor(f.View(std::vector<std::uint16_t>{0, 65535, 65535, 65535, 65535, 0, 0, 0}),
                              kU16, 4, "VEC2", true);
    const int col = f.Accessor(
        f.View(std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 128, 128, 128, 255}),
        kU8, 4, "VEC4", true);
    const int i8 = f.Accessor(f.View(std::vector<std::uint8_t>{0, 1, 2, 0, 2, 3}), kU8, 6, "SCALAR");
    // Primitive 1: the same quad with u32 indices; primitive 2: u16 indices; primitive 3: not indexed.
    const int i32 = f.Accessor(f.View(std::vector<std::uint32_t>{0, 1, 2}), kU32, 3, "SCALAR");
    const int i16 = f.Accessor(f.View(std::vector<std::uint16_t>{0, 2, 3}), kU16, 3, "SCALAR");
    const int tri = f.Floats(Triangle(0, 0, 2, 1, 0, 2, 0, 1, 2), "VEC3", 3);
    f.doc["materials"] = {
        {{"name", "Painted"},
         {"pbrMetallicRoughness",
          {{"baseColorFactor", {0.5, 0.2, 1.0, 0.25}}, {"metallicFactor", 0.3}, {"roughnessFactor", 0.6}}},
         {"emissiveFactor", {1.0, 0.5, 0.0}},
         {"alphaMode", "BLEND"},
         {"doubleSided", true}},
        {{"name", "Fence"}, {"alphaMode", "MASK"}, {"alphaCutoff", 0.3}},
        {{"name", "Plain"}}};
    f.Mesh({{{"attributes", {{"POSITION", quad}, {"TEXCOORD_0", uv}, {"COLOR_0", col}}},
             {"indices", i8},
             {"material", 0}},
            {{"attributes", {{"POSITION", quad}}}, {"indices", i32}, {"material", 1}},
            {{"attributes", {{"POSITION", quad}}}, {"indices", i16}, {"material", 2}},
            {{"attributes", {{"POSITION", tri}}}}});
    f.Node({{"name", "Parts"}, {"mesh", 0}});
    f.Scene({0});
    content.Write("models/parts.glb", f.Glb());

    const auto model = Load("models/parts.glb");
    ASSERT_TRUE(model) << AllErrors();
    EXPECT_TRUE(errors.empty()) << AllErrors();
    const Mesh& mesh = *model->meshes[0];
    ASSERT_EQ(mesh.SubMeshCount(), 4u);
    const unsigned counts[] = {6, 3, 3, 3};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.SubMeshes()[i].indexCount, counts[i]) << i;
        ASSERT_TRUE(mesh.SubMeshes()[i].material) << i;
        for (size_t t = mesh.SubMeshes()[i].firstIndex / 3;
             t < (mesh.SubMeshes()[i].firstIndex + counts[i]) / 3; ++t)
            EXPECT_LT(FaceNormal(mesh, t).z, -0.99f) << "sub-mesh " << i << " triangle " << t;
    }

    const Material& painted = *mesh.SubMeshes()[0].material;
    EXPECT_EQ(painted.name, "Painted");
    // Linear factors become the sRGB colour the material holds; alpha stays as it is.
    EXPECT_NEAR(painted.color.r, 0.7354f, 1e-3f);
    EXPECT_NEAR(painted.color.g, 0.4845f, 1e-3f);
    EXPECT_NEAR(painted.color.b, 1.0f, 1e-5f);
    EXPECT_NEAR(painted.color.a, 0.25f, 1e-6f);
    EXPECT_NEAR(painted.emissive.g, 0.7354f, 1e-3f);
    EXPECT_FLOAT_EQ(painted.metallic, 0.3f);
    EXPECT_FLOAT_EQ(painted.roughness, 0.6f);
    EXPECT_EQ(painted.renderMode, RenderMode::Transparent);
    EXPECT_TRUE(painted.doubleSided);
    const Material& fence = *mesh.SubMeshes()[1].material;
    EXPECT_EQ(fence.renderMode, RenderMode::Cutout);
    EXPECT_FLOAT_EQ(fence.alphaCutoff, 0.3f);
    EXPECT_EQ(mesh.SubMeshes()[2].material->renderMode, RenderMode::Opaque);
    EXPECT_FALSE(mesh.SubMeshes()[2].material->doubleSided);
    // No material: glTF's default, white.
    EXPECT_EQ(mesh.SubMeshes()[3].material->color, glm::vec4(1.0f));

    // Texture coordinates turned to bottom-up pictures; colours read as linear and stored as sRGB.
    const auto corner = [&](glm::vec3 p) -> const Vertex& {
        for (const Vertex& v : mesh.Vertices())
            if (glm::distance(v.position, p) < 1e-5f) return v;
        ADD_FAILURE() << "no corner at " << p.x << " " << p.y << " " << p.z;
        return mesh.Vertices()[0];
    };
    EXPECT_EQ(corner({0, 0, 0}).uv, glm::vec2(0, 0));
    EXPECT_EQ(corner({1, 1, 0}).uv, glm::vec2(1, 1));
    EXPECT_EQ(corner({1, 0, 0}).color, glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(corner({0, 1, 0}).color, glm::u8vec4(188, 188, 188, 255));  // linear 0.5 is sRGB 188
}

// Exporters interleave attributes in one strided view as often as they pack each in its own; the
// accessors are read in bulk by stride, so both layouts must give the same vertices.
TEST_F(GltfTest, InterleavedAttributesReadLikePackedOnes) {
    const std::vector<float> positions = Triangle(0, 0, 0, 1, 0, 0, 0, 1, 0);
    const std::vector<float> normals = {0, 0, 1, 0, 0.6f, 0.8f, 0, 0, 1};
    const std::vector<std::uint16_t> colors = {65535, 0, 32768, 65535, 0, 65535, 0, 16384, 1, 2, 3, 0};
    auto write = [&](bool interleaved, const std::string& path) {
        GltfFile f;
        int pos, nrm, col;
        if (interleaved) {
            // 12 bytes of position, 12 of normal, 8 of colour per vertex.
            std::vector<std::uint8_t> bytes(3 * 32);
            for (size_t v = 0; v < 3; ++v) {
                std::memcpy(&bytes[v * 32], &positions[v * 3], 12);
                std::memcpy(&bytes[v * 32 + 12], &normals[v * 3], 12);
                std::memcpy(&bytes[v * 32 + 24], &colors[v * 4], 8);
            }
            const int view = f.View(bytes);
            f.doc["bufferViews"][size_t(view)]["byteStride"] = 32;
            pos = f.Accessor(view, kFloat, 3, "VEC3");
            nrm = f.Accessor(view, kFloat, 3, "VEC3");
            col = f.Accessor(view, kU16, 3, "VEC4", true);
            f.doc["accessors"][size_t(nrm)]["byteOffset"] = 12;
            f.doc["accessors"][size_t(col)]["byteOffset"] = 24;
        } else {
            pos = f.Floats(positions, "VEC3", 3);
            nrm = f.Floats(normals, "VEC3", 3);
            col = f.Accessor(f.View(colors), kU16, 3, "VEC4", true);
        }
        f.Mesh({{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"COLOR_0", col}}}}});
        f.Node({{"name", "Tri"}, {"mesh", 0}});
        f.Scene({0});
        content.Write(path, f.Glb());
    };
    write(false, "models/packed.glb");
    write(true, "models/interleaved.glb");
    const auto packed = Load("models/packed.glb");
    ASSERT_TRUE(packed) << AllErrors();
    const auto interleaved = Load("models/interleaved.glb");
    ASSERT_TRUE(interleaved) << AllErrors();
    EXPECT_TRUE(errors.empty()) << AllErrors();
    const auto a = packed->meshes[0]->Vertices(), b = interleaved->meshes[0]->Vertices();
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].normal, b[i].normal);
        EXPECT_EQ(a[i].color, b[i].color);
    }
    // Mirrored into the engine's frame, and 16-bit linear colours stored as sRGB bytes (linear 0.5 is 188).
    const auto at = [&](glm::vec3 p) -> const Vertex& {
        for (const Vertex& v : b)
            if (v.position == p) return v;
        ADD_FAILURE() << "no corner at " << p.x << " " << p.y << " " << p.z;
        return b[0];
    };
    EXPECT_EQ(at({1, 0, 0}).normal, glm::vec3(0, 0.6f, -0.8f));
    EXPECT_EQ(at({0, 0, 0}).color, glm::u8vec4(255, 0, 188, 255));
    EXPECT_EQ(at({0, 1, 0}).color, glm::u8vec4(0, 0, 0, 0));
}

TEST_F(GltfTest, AMaterialNamedLikeAContentMaterialUsesThatFile) {
    content.Write("materials/paint_yellow.json", R"({ "color": "#f2b51c", "metallic": 0.3 })");
    GltfFile f;
    const int pos = f.Floats(Triangle(0, 0, 0, 1, 0, 0, 0, 1, 0), "VEC3", 3);
    f.doc["materials"] = {
        {{"name", "paint_yellow"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 1, 1}}}}},
        {{"name", "not_a_file"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0, 0, 1, 1}}}}}};
    f.Mesh({{{"attributes", {{"POSITION", pos}}}, {"material", 0}},
            {{"attributes", {{"POSITION", pos}}}, {"material", 1}}});
    f.Node({{"mesh", 0}});
    content.Write("models/yellow.glb", f.Glb());
    const auto model = Load("models/yellow.glb");
    ASSERT_TRUE(model) << AllErrors();
    const auto shared = AssetLoaders::Load(Material::kAssetType, "materials/paint_yellow.json");
    ASSERT_TRUE(shared);
    // The very material every other user of the file shares, not a copy with the file's blue.
    EXPECT_EQ(model->meshes[0]->SubMeshes()[0].material.get(), shared.get());
    EXPECT_NEAR(model->meshes[0]->SubMeshes()[0].material->color.r, 0xf2 / 255.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(model->meshes[0]->SubMeshes()[1].material->color, glm::vec4(0, 0, 1, 1)), 0.0f,
                1e-5f);
    // Unnamed nodes get a name to be found by.
    EXPECT_EQ(model->nodes[0].name, "node0");
}

// A textured quad in a .gltf: one texture next to it, one missing, one that names a file outside.
GltfFile TexturedQuad(const std::vector<std::string>& imageUris) {
    GltfFile f;
    const int pos = f.Floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, "VEC3", 3);
    const int uv = f.Floats({0, 1, 1, 1, 1, 0, 0, 0}, "VEC2", 2);
    const int ix = f.Accessor(f.View(std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}), kU16, 6, "SCALAR");
    for (size_t i = 0; i < imageUris.size(); ++i) {
        f.doc["images"].push_back({{"uri", imageUris[i]}});
        f.doc["textures"].push_back({{"source", i}});
    }
    nlohmann::json material = {{"name", "Textured"},
                               {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}};
    if (imageUris.size() > 1) material["normalTexture"] = {{"index", 1}};
    if (imageUris.size() > 2) material["occlusionTexture"] = {{"index", 2}};
    f.doc["materials"] = {material};
    f.Mesh({{{"attributes", {{"POSITION", pos}, {"TEXCOORD_0", uv}}}, {"indices", ix}, {"material", 0}}});
    f.Node({{"name", "Quad"}, {"mesh", 0}});
    return f;
}

TEST_F(GltfTest, ExternalFilesLoadAndMissingOrOutsideOnesAreNamed) {
    Image red(2, 2, {255, 0, 0, 255});
    std::string error;
    ASSERT_TRUE(red.WritePng((content.root / "models" / "red.png").string(), error) || [&] {
        std::filesystem::create_directories(content.root / "models");
        return red.WritePng((content.root / "models" / "red.png").string(), error);
    }()) << error;
    content.Write("secret.png", "not in the model's reach");

    GltfFile good = TexturedQuad({"red.png"});
    content.Write("models/quad.bin", good.bin);
    content.Write("models/quad.gltf", good.Gltf("quad.bin"));
    auto model = Load("models/quad.gltf");
    ASSERT_TRUE(model) << AllErrors();
    EXPECT_TRUE(errors.empty()) << AllErrors();
    const Material& m = *model->meshes[0]->SubMeshes()[0].material;
    ASSERT_TRUE(m.mainTexture);
    EXPECT_FALSE(m.mainTexture->IsFallback());
    EXPECT_EQ(m.mainTexture->Pixels().At(0, 0), glm::u8vec4(255, 0, 0, 255));

    // The colour map missing shows magenta; a missing normal map is left out; "..", absolute paths and
    // other URIs are never opened.
    GltfFile bad = TexturedQuad({"missing.png", "../secret.png", "/etc/hostname"});
    content.Write("models/bad.bin", bad.bin);
    content.Write("models/bad.gltf", bad.Gltf("bad.bin"));
    model = Load("models/bad.gltf");
    ASSERT_TRUE(model) << AllErrors();
    EXPECT_TRUE(HasError("models/bad.gltf:/images/0/uri: missing image 'missing.png'")) << AllErrors();
    EXPECT_TRUE(HasError("'../secret.png' is not a plain relative file inside the content folder"))
        << AllErrors();
    EXPECT_TRUE(HasError("'/etc/hostname' is not a plain relative file")) << AllErrors();
    const Material& b = *model->meshes[0]->SubMeshes()[0].material;
    ASSERT_TRUE(b.mainTexture);
    EXPECT_TRUE(b.mainTexture->IsFallback());
    EXPECT_FALSE(b.normalTexture);
    EXPECT_FALSE(b.occlusionTexture);
    EXPECT_FALSE(model->meshes[0]->Empty());  // the geometry still draws

    // A buffer outside the content folder is refused the same way, and then nothing can be read.
    content.Write("models/escape.gltf", good.Gltf("../../outside.bin"));
    EXPECT_FALSE(Load("models/escape.gltf"));
    EXPECT_TRUE(HasError("models/escape.gltf: not a readable glTF 2.0 file")) << AllErrors();
    EXPECT_TRUE(HasError("'../../outside.bin' is not a plain relative file")) << AllErrors();
}

TEST_F(GltfTest, ANormalMapGetsTangentsFromTheTextureCoordinates) {
    Image flat(1, 1, {128, 128, 255, 255});
    std::filesystem::create_directories(content.root / "models");
    std::string error;
    ASSERT_TRUE(flat.WritePng((content.root / "models" / "n.png").string(), error)) << error;
    GltfFile f = TexturedQuad({"n.png", "n.png"});
    content.Write("models/n.bin", f.bin);
    content.Write("models/n.gltf", f.Gltf("n.bin"));
    const auto model = Load("models/n.gltf");
    ASSERT_TRUE(model) << AllErrors();
    for (const Vertex& v : model->meshes[0]->Vertices()) {
        // +u runs along +X; +v (up the picture) along +Y, rebuilt as the renderer does (Vertex::tangent).
        EXPECT_NEAR(glm::distance(glm::vec3(v.tangent), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
        const glm::vec3 bitangent = v.tangent.w * glm::cross(glm::vec3(v.tangent), v.normal);
        EXPECT_NEAR(glm::distance(bitangent, glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    }
}

TEST_F(GltfTest, BrokenDataLeavesOutThePrimitiveAndSaysWhere) {
    const struct {
        const char* what;
        std::function<void(GltfFile&)> spoil;  // turns the good primitive 0 of mesh 0 bad
        const char* error;
    } cases[] = {
        {"index past the vertices",
         [](GltfFile& f) {
             f.doc["meshes"][0]["primitives"][0]["indices"] =
                 f.Accessor(f.View(std::vector<std::uint8_t>{0, 1, 7}), kU8, 3, "SCALAR");
         },
         "models/bad.glb:/meshes/0/primitives/0/indices: index 7 at position 2 is out of range (3 vertices)"},
        {"accessor longer than its buffer view", [](GltfFile& f) { f.doc["accessors"][0]["count"] = 50; },
         "models/bad.glb:/accessors/0: 50 elements from byte 0 need 600 bytes, but buffer view 0 has 36"},
        {"buffer view past the buffer", [](GltfFile& f) { f.doc["bufferViews"][0]["byteLength"] = 4000; },
         "models/bad.glb:/bufferViews/0: bytes 0 to 4000 lie outside buffer 0 of 72 bytes"},
        {"float indices",
         [](GltfFile& f) {
             f.doc["meshes"][0]["primitives"][0]["indices"] = f.Floats({0, 1, 2}, "SCALAR", 1);
         },
         "models/bad.glb:/meshes/0/primitives/0/indices: expected SCALAR integers"},
        {"normals of the wrong type",
         [](GltfFile& f) {
             f.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] =
                 f.Floats({0, 0, 1, 0, 0, 1}, "VEC2", 2);
         },
         "/meshes/0/primitives/0/attributes/NORMAL: expected float VEC3"},
        {"fewer normals than positions",
         [](GltfFile& f) {
             f.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = f.Floats({0, 0, 1}, "VEC3", 3);
         },
         "/meshes/0/primitives/0/attributes/NORMAL: expected 3 elements like POSITION, got 1"},
        {"lines", [](GltfFile& f) { f.doc["meshes"][0]["primitives"][0]["mode"] = 1; },
         "/meshes/0/primitives/0/mode: expected triangles"},
    };
    for (const auto& c : cases) {
        GltfFile f;
        const int pos = f.Floats(Triangle(0, 0, 0, 1, 0, 0, 0, 1, 0), "VEC3", 3);
        const int other = f.Floats(Triangle(0, 0, 1, 1, 0, 1, 0, 1, 1), "VEC3", 3);
        f.Mesh({{{"attributes", {{"POSITION", pos}}}}, {{"attributes", {{"POSITION", other}}}}}, "Parts");
        f.Node({{"name", "Parts"}, {"mesh", 0}});
        c.spoil(f);
        content.Write("models/bad.glb", f.Glb());
        const auto model = Load("models/bad.glb");
        ASSERT_TRUE(model) << c.what << "\n" << AllErrors();
        EXPECT_TRUE(HasError(c.error)) << c.what << "\n" << AllErrors();
        // The other primitive still loads.
        ASSERT_EQ(model->meshes[0]->SubMeshCount(), 1u) << c.what;
        EXPECT_NEAR(model->meshes[0]->Vertices()[0].position.z, -1.0f, 1e-6f) << c.what;
    }
}

TEST_F(GltfTest, UnreadableFilesAreNamedAndGiveNoModel) {
    content.Write("models/junk.glb", "this is not a binary glTF");
    content.Write("models/junk.gltf", "{ \"asset\": ");
    for (const char* path : {"models/junk.glb", "models/junk.gltf", "models/none.glb"}) {
        EXPECT_FALSE(Load(path)) << path;
        ASSERT_EQ(errors.size(), 1u) << path << AllErrors();
        EXPECT_EQ(errors[0].rfind(std::string(path) + ":", 0), 0u) << errors[0];
    }
}

}  // namespace
}  // namespace slipway::test
