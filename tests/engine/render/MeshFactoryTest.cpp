// Generated primitives: closed, outward-facing, sized as documented, textures unmirrored.
#include "engine/render/MeshFactory.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include <functional>

namespace slipway {
namespace {

struct PrimitiveCase {
    const char* name;
    std::function<Mesh()> make;
    glm::vec3 size;    // expected bounds size
    float volume;      // expected enclosed volume; 0 for open surfaces
    glm::vec3 facing;  // open surfaces: the side their front faces look to
};

// Faceted round shapes enclose a little less than the smooth ones.
constexpr float kFacetTolerance = 0.03f;

const PrimitiveCase kPrimitives[] = {
    {"Box",
     [] {
         return MeshFactory::Box({2, 1, 3});
     },
     {2, 1, 3},
     6.0f,
     {}},
    {"Sphere",
     [] { return MeshFactory::Sphere(0.5f, 32, 24); },
     {1, 1, 1},
     4.0f / 3.0f * glm::pi<float>() * 0.125f,
     {}},
    {"Cylinder",
     [] { return MeshFactory::Cylinder(0.5f, 2.0f, 32); },
     {1, 2, 1},
     glm::pi<float>() * 0.25f * 2.0f,
     {}},
    {"Capsule",
     [] { return MeshFactory::Capsule(0.5f, 2.0f, 32, 12); },
     {1, 2, 1},
     glm::pi<float>() * 0.25f * 1.0f + 4.0f / 3.0f * glm::pi<float>() * 0.125f,
     {}},
    {"Plane", [] { return MeshFactory::Plane(10, 10, 4); }, {10, 0, 10}, 0.0f, {0, 1, 0}},
    {"Quad", [] { return MeshFactory::Quad(1, 2); }, {1, 2, 0}, 0.0f, {0, 0, -1}},
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, IsSizedClosedAndFacesOutward) {
    const PrimitiveCase& c = GetParam();
    const Mesh mesh = c.make();
    ASSERT_FALSE(mesh.Empty());
    ASSERT_EQ(mesh.SubMeshCount(), 1u);
    EXPECT_EQ(mesh.SubMeshes()[0].indexCount, mesh.Indices().size());
    const glm::vec3 size = mesh.LocalBounds().max - mesh.LocalBounds().min;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.size[i], 1e-4f) << "axis " << i;
    EXPECT_NEAR(glm::length(mesh.LocalBounds().Centre()), 0.0f, 1e-4f);

    const auto v = mesh.Vertices();
    const auto idx = mesh.Indices();
    double volume = 0.0;
    int mirroredUv = 0, inwardFaces = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vertex &a = v[idx[t]], &b = v[idx[t + 1]], &cc = v[idx[t + 2]];
        volume += glm::dot(a.position, glm::cross(b.position, cc.position)) / 6.0;
        const glm::vec3 face = glm::cross(b.position - a.position, cc.position - a.position);
        const glm::vec3 centroid = (a.position + b.position + cc.position) / 3.0f;
        // Convex shapes around the origin: outwards is away from the centre. Open ones: their facing.
        const glm::vec3 outward = c.volume > 0.0f ? centroid : c.facing;
        if (glm::dot(face, outward) <= 0.0f) ++inwardFaces;
        // Fronts are clockwise on screen, so an unmirrored texture runs clockwise in uv space too.
        const glm::vec2 du = b.uv - a.uv, dv = cc.uv - a.uv;
        if (du.x * dv.y - du.y * dv.x > 1e-9f) ++mirroredUv;
    }
    EXPECT_EQ(inwardFaces, 0);
    EXPECT_EQ(mirroredUv, 0);
    if (c.volume > 0.0f) {
        EXPECT_NEAR(volume, c.volume, c.volume * kFacetTolerance);
    }

    for (const Vertex& vert : v) {
        EXPECT_NEAR(glm::length(vert.normal), 1.0f, 1e-4f);
        EXPECT_GE(vert.uv.x, -1e-6f);
        EXPECT_LE(vert.uv.x, 1.0f + 1e-6f);
        EXPECT_GE(vert.uv.y, -1e-6f);
        EXPECT_LE(vert.uv.y, 1.0f + 1e-6f);
        const glm::vec3 outward = c.volume > 0.0f ? vert.position : c.facing;
        EXPECT_GT(glm::dot(vert.normal, outward), 0.0f) << "normal points inwards at " << vert.position.x
                                                        << "," << vert.position.y << "," << vert.position.z;
    }
}

INSTANTIATE_TEST_SUITE_P(MeshFactory, PrimitiveTest, ::testing::ValuesIn(kPrimitives),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(MeshFactory, CapsuleNeverShorterThanItsWidth) {
    // A height of 0.2 is less than the diameter of 1, so the height is raised to 1 and only the
    // two caps remain.
    const Mesh mesh = MeshFactory::Capsule(0.5f, 0.2f);
    EXPECT_NEAR(mesh.LocalBounds().max.y - mesh.LocalBounds().min.y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace slipway
