// OBJ import: geometry, sub-meshes, the right- to left-handed conversion, and clear errors.
#include "engine/core/Log.hpp"
#include "engine/render/ObjLoader.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace slipway {
namespace {

glm::vec3 FaceNormal(const Mesh& mesh, std::size_t triangle) {
    const auto v = mesh.Vertices();
    const auto i = mesh.Indices();
    const glm::vec3 a = v[i[triangle * 3]].position, b = v[i[triangle * 3 + 1]].position,
                    c = v[i[triangle * 3 + 2]].position;
    return glm::normalize(glm::cross(b - a, c - a));
}

TEST(ObjLoader, MirrorsXAndKeepsFrontFacesFront) {
    // A right-handed file: a triangle at x = 1 wound counter-clockwise seen from +Z, normal +Z.
    const char* text = "v 1 0 0\nv 2 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nf 1/1/1 2/2/1 3/3/1\n";
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(ObjLoader::Parse(text, "tri.obj", mesh, error)) << error;
    ASSERT_EQ(mesh.Indices().size(), 3u);
    EXPECT_FLOAT_EQ(mesh.LocalBounds().min.x, -2.0f);
    EXPECT_FLOAT_EQ(mesh.LocalBounds().max.x, -1.0f);
    // Still facing +Z, and the winding agrees with the stored normal.
    EXPECT_NEAR(FaceNormal(mesh, 0).z, 1.0f, 1e-5f);
    for (const Vertex& v : mesh.Vertices()) EXPECT_NEAR(v.normal.z, 1.0f, 1e-5f);
    // Texture coordinates stay with their corners.
    for (const Vertex& v : mesh.Vertices()) {
        const glm::vec2 expected = v.position.x == -2.0f  ? glm::vec2(1, 0)
                                   : v.position.y == 1.0f ? glm::vec2(0, 1)
                                                          : glm::vec2(0, 0);
        EXPECT_EQ(v.uv, expected);
    }
}

TEST(ObjLoader, PolygonsMaterialsAndRelativeIndices) {
    const char* text =
        "# a unit square in two materials, written the way exporters do\r\n"
        "mtllib square.mtl\r\n"
        "o Square\r\n"
        "v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nv 0 1 0\r\n"
        "usemtl Hull  \r\n"
        "f 1 2 3 4\r\n"  // quad, no uv or normal: flat normal
        "usemtl Deck\r\n"
        "f -4 -3 -2\r\n"  // relative indices: the first three positions
        "s off\r\n"
        "usemtl Hull\r\n"
        "f 1 3 4\r\n";  // Hull again joins the first sub-mesh
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(ObjLoader::Parse(text, "square.obj", mesh, error)) << error;
    ASSERT_EQ(mesh.SubMeshCount(), 2u);
    EXPECT_EQ(mesh.SubMeshes()[0].name, "Hull");
    EXPECT_EQ(mesh.SubMeshes()[0].indexCount, 9u);  // quad as two triangles + one more
    EXPECT_EQ(mesh.SubMeshes()[1].name, "Deck");
    EXPECT_EQ(mesh.SubMeshes()[1].indexCount, 3u);
    EXPECT_EQ(mesh.SubMeshes()[1].firstIndex, 9u);
    for (std::size_t t = 0; t < mesh.Indices().size() / 3; ++t) {
        const glm::vec3 n = FaceNormal(mesh, t);
        EXPECT_NEAR(n.z, 1.0f, 1e-5f) << "triangle " << t;
        EXPECT_NEAR(mesh.Vertices()[mesh.Indices()[t * 3]].normal.z, 1.0f, 1e-5f);
    }
}

// The where text must open the error message, while the what text may appear anywhere in it.
struct BadObj {
    const char* text;
    const char* where;  // "file:line"
    const char* what;
};

const BadObj kBadObjs[] = {
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n",
     "bad.obj:4:", "position index 4 is out of range (3 in the file)"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n",
     "bad.obj:4:", "face has an index that is zero or not a whole number"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -4 1 2\n", "bad.obj:4:", "position index is out of range"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/1 3/1\n",
     "bad.obj:4:", "texture coordinate index 1 is out of range"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//2 2//2 3//2\n", "bad.obj:4:", "normal index 2 is out of range"},
    {"v 0 0 0\nv 1 0 0\nf 1 2\n", "bad.obj:3:", "face needs at least 3 corners"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 x\n",
     "bad.obj:4:", "face has an index that is zero or not a whole number"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/2/3/4 2 3\n",
     "bad.obj:4:", "face has an index that is zero or not a whole number"},
    {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 99999999999 2 3\n", "bad.obj:4:", "is out of range"},
    {"v 0 0 0\nusemtl\n", "bad.obj:2:", "'usemtl' needs a material name"},
    {"# nothing but vertices\nv 0 0 0\n", "bad.obj:3:", "no faces"},
    {"", "bad.obj:1:", "no faces"},
    {"\x89PNG\r\n\x1a\n\x00\x00binary", "bad.obj:3:", "no faces"},
};

class BadObjTest : public ::testing::TestWithParam<BadObj> {};

TEST_P(BadObjTest, NamesFileLineAndProblemAndLeavesMeshEmpty) {
    const BadObj& c = GetParam();
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(ObjLoader::Parse(c.text, "bad.obj", mesh, error));
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    EXPECT_NE(error.find(c.what), std::string::npos) << error;
    // Several cases fail after valid vertices have been read; none of that may remain in the mesh.
    EXPECT_TRUE(mesh.Empty());
}

INSTANTIATE_TEST_SUITE_P(ObjLoader, BadObjTest, ::testing::ValuesIn(kBadObjs));

// tinyobjloader reads these leniently (a missing or unreadable number as 0, unknown statements skipped);
// what matters is that the result is a finite mesh.
TEST(ObjLoader, LenientlyReadLinesStillGiveAFiniteMesh) {
    for (const char* text :
         {"v 0 0 0\nv 1 0\nv 0 1 0\nf 1 2 3\n", "v 0 0 0\nv 1 zero 0\nv 0 1 0\nf 1 2 3\n",
          "v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nv 0 1 0\ncurv 0 1 1 2\nf 1 2 3\n"}) {
        Mesh mesh;
        std::string error;
        ASSERT_TRUE(ObjLoader::Parse(text, "odd.obj", mesh, error)) << error;
        ASSERT_EQ(mesh.Indices().size(), 3u) << text;
        for (const Vertex& v : mesh.Vertices())
            for (int c = 0; c < 3; ++c) EXPECT_TRUE(std::isfinite(v.position[c])) << text;
    }
}

TEST(ObjLoader, LoadLogsAndFallsBackToAnEmptyMesh) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("slipway-render-obj-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string corrupt = (dir / "hull.obj").string();
    std::ofstream(corrupt) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 7\n";
    const std::string missing = (dir / "no-such-hull.obj").string();

    LogCapture log;
    const auto a = ObjLoader::Load(corrupt);
    const auto b = ObjLoader::Load(missing);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->Empty());
    EXPECT_TRUE(b->Empty());
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(corrupt + ":4: position index 7 is out of range"), std::string::npos)
        << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[1].text.find(missing), std::string::npos) << log.Lines()[1].text;
    EXPECT_NE(log.Lines()[1].text.find("empty mesh"), std::string::npos);
}

TEST(ObjLoader, ReadsAFileFromDisk) {
    const auto mesh = ObjLoader::Load(std::string(SLIPWAY_TEST_DATA_DIR) + "/crate.obj");
    ASSERT_FALSE(mesh->Empty());
    EXPECT_EQ(mesh->Indices().size(), 36u);
    // Shared corners with the same normal are merged: 6 faces x 4 corners.
    EXPECT_EQ(mesh->Vertices().size(), 24u);
    EXPECT_NEAR(mesh->LocalBounds().max.x - mesh->LocalBounds().min.x, 1.0f, 1e-5f);
    for (std::size_t t = 0; t < 12; ++t) {
        const auto v = mesh->Vertices();
        const auto i = mesh->Indices();
        const glm::vec3 centroid =
            (v[i[t * 3]].position + v[i[t * 3 + 1]].position + v[i[t * 3 + 2]].position) / 3.0f;
        EXPECT_GT(glm::dot(FaceNormal(*mesh, t), centroid), 0.0f) << "triangle " << t << " faces inwards";
        EXPECT_GT(glm::dot(v[i[t * 3]].normal, centroid), 0.0f)
            << "normal of triangle " << t << " points inwards";
    }
}

}  // namespace
}  // namespace slipway
