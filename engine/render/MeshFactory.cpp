#include "engine/render/MeshFactory.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace slipway {
namespace {

class Builder {
public:
    std::uint32_t Add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        vertices.push_back({p, n, uv});
        return std::uint32_t(vertices.size() - 1);
    }
    // Winds the triangle so its face normal agrees with the vertex normals (outwards), and drops the
    // zero-area triangles a pole or apex produces.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
        const glm::vec3 face = glm::cross(pb - pa, pc - pa);
        if (glm::dot(face, face) < 1e-14f) return;
        const glm::vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        if (glm::dot(face, n) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // A flat rectangle with outward normal n; u and v are its half-size axes as seen from outside.
    void Face(glm::vec3 centre, glm::vec3 n, glm::vec3 u, glm::vec3 v, int cells = 1) {
        const std::uint32_t base = std::uint32_t(vertices.size());
        // Flat faces can carry normal maps: the tangent runs along u, the handedness makes
        // cross(tangent, normal) * w run along v.
        const glm::vec3 tangent = glm::normalize(u);
        const glm::vec4 t4(tangent, glm::dot(glm::cross(tangent, n), v) >= 0.0f ? 1.0f : -1.0f);
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) {
                const float s = float(i) / float(cells), t = float(j) / float(cells);
                vertices[Add(centre + u * (s * 2.0f - 1.0f) + v * (t * 2.0f - 1.0f), n, {s, t})].tangent = t4;
            }
        const auto at = [&](int i, int j) { return base + std::uint32_t(j * (cells + 1) + i); };
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i) {
                Triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
                Triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
            }
    }
    struct ProfilePoint {
        float radius, y;
        glm::vec2 normal;  // (outward radial, up)
        float v;
    };
    // Revolves a bottom-to-top profile around Y. Angle 0 lies at +Z and the seam column is doubled;
    // u grows to the right as seen from outside.
    void Lathe(const std::vector<ProfilePoint>& profile, int segments) {
        const std::uint32_t base = std::uint32_t(vertices.size());
        const std::uint32_t columns = std::uint32_t(segments + 1);
        for (const ProfilePoint& p : profile)
            for (int j = 0; j <= segments; ++j) {
                const float u = float(j) / float(segments);
                const float a = u * glm::two_pi<float>();
                const glm::vec3 radial(-std::sin(a), 0.0f, std::cos(a));
                Add(radial * p.radius + glm::vec3(0, p.y, 0),
                    glm::normalize(radial * p.normal.x + glm::vec3(0, p.normal.y, 0)), {u, p.v});
            }
        for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
            for (std::uint32_t j = 0; j < std::uint32_t(segments); ++j) {
                const std::uint32_t a = base + i * columns + j, b = a + 1, d = a + columns, c = d + 1;
                Triangle(a, b, c);
                Triangle(a, c, d);
            }
    }
    void Disc(float radius, float y, float ny, int segments) {
        const std::uint32_t centre = Add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
        const std::uint32_t first = std::uint32_t(vertices.size());
        for (int j = 0; j <= segments; ++j) {
            const float a = float(j) / float(segments) * glm::two_pi<float>();
            const float x = -std::sin(a), z = std::cos(a);
            Add({x * radius, y, z * radius}, {0, ny, 0}, {0.5f + 0.5f * x * ny, 0.5f + 0.5f * z});
        }
        for (int j = 0; j < segments; ++j)
            Triangle(centre, first + std::uint32_t(j), first + std::uint32_t(j + 1));
    }
    Mesh Finish(const char* name) {
        Mesh mesh(name);
        mesh.SetData(std::move(vertices), std::move(indices));
        return mesh;
    }

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

std::vector<Builder::ProfilePoint> Hemisphere(float radius, float centreY, float height, float bottomY,
                                              int rings, bool upper) {
    std::vector<Builder::ProfilePoint> points;
    for (int i = 0; i <= rings; ++i) {
        const float t = float(i) / float(rings);
        const float phi = upper ? t * glm::half_pi<float>() : (t - 1.0f) * glm::half_pi<float>();
        const float r = radius * std::cos(phi), y = centreY + radius * std::sin(phi);
        points.push_back({r, y, {std::cos(phi), std::sin(phi)}, (y - bottomY) / height});
    }
    return points;
}

}  // namespace

// Each face has its own 4 vertices, 24 in all, since the three faces that meet at a corner need
// different normals there.
Mesh MeshFactory::Box(glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    Builder b;
    // u (right) and v (up) as seen by someone facing the face from outside.
    b.Face({0, 0, -h.z}, {0, 0, -1}, {h.x, 0, 0}, {0, h.y, 0});
    b.Face({0, 0, h.z}, {0, 0, 1}, {-h.x, 0, 0}, {0, h.y, 0});
    b.Face({h.x, 0, 0}, {1, 0, 0}, {0, 0, h.z}, {0, h.y, 0});
    b.Face({-h.x, 0, 0}, {-1, 0, 0}, {0, 0, -h.z}, {0, h.y, 0});
    b.Face({0, h.y, 0}, {0, 1, 0}, {h.x, 0, 0}, {0, 0, h.z});
    b.Face({0, -h.y, 0}, {0, -1, 0}, {-h.x, 0, 0}, {0, 0, h.z});
    return b.Finish("Box");
}

Mesh MeshFactory::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    std::vector<Builder::ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float t = float(i) / float(rings);
        const float phi = (t - 0.5f) * glm::pi<float>();
        profile.push_back(
            {radius * std::cos(phi), radius * std::sin(phi), {std::cos(phi), std::sin(phi)}, t});
    }
    b.Lathe(profile, segments);
    return b.Finish("Sphere");
}

Mesh MeshFactory::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Builder b;
    // Two rows with level normals make a wall that shades straight from bottom to top.
    b.Lathe({{radius, -h, {1, 0}, 0.0f}, {radius, h, {1, 0}, 1.0f}}, segments);
    b.Disc(radius, h, 1.0f, segments);
    b.Disc(radius, -h, -1.0f, segments);
    return b.Finish("Cylinder");
}

Mesh MeshFactory::Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    // A height below 2 * radius would make the straight part negative and cross the two halves
    // over.
    height = std::max(height, 2.0f * radius);
    const float half = height * 0.5f, straight = half - radius;
    auto profile = Hemisphere(radius, -straight, height, -half, rings, false);
    const auto top = Hemisphere(radius, straight, height, -half, rings, true);
    // Lathe joins the last row of the lower half to the first of the upper one, and that band is
    // the straight wall. With the defaults it spans y -0.5 to 0.5 and v 0.25 to 0.75. At height 2
    // * radius the two rows coincide and the band vanishes.
    profile.insert(profile.end(), top.begin(), top.end());
    Builder b;
    b.Lathe(profile, segments);
    return b.Finish("Capsule");
}

Mesh MeshFactory::Plane(float width, float depth, int subdivisions) {
    Builder b;
    // The lower limit of 1 keeps Face from dividing by zero.
    b.Face({0, 0, 0}, {0, 1, 0}, {width * 0.5f, 0, 0}, {0, 0, depth * 0.5f}, std::max(subdivisions, 1));
    return b.Finish("Plane");
}

Mesh MeshFactory::Quad(float width, float height) {
    Builder b;
    b.Face({0, 0, 0}, {0, 0, -1}, {width * 0.5f, 0, 0}, {0, height * 0.5f, 0});
    return b.Finish("Quad");
}

}  // namespace slipway
