#include "engine/render/ObjLoader.hpp"

#include "engine/content/ContentFile.hpp"

#include "engine/core/Log.hpp"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_map>

#include <tiny_obj_loader.h>

namespace slipway {
namespace {

// One face corner as zero-based indices into the parsed lists, with -1 for a part the file left
// out. Equal corners can share a vertex.
struct Corner {
    int position = -1, uv = -1, normal = -1;
    bool operator==(const Corner&) const = default;
};

struct CornerHash {
    std::size_t operator()(const Corner& c) const {
        return std::size_t(c.position) * 73856093u ^ std::size_t(c.uv) * 19349663u ^
               std::size_t(c.normal) * 83492791u;
    }
};

// tinyobjloader reads the numbers; it neither keeps line numbers nor material names without a
// material library, so one quick pass over the statements records where each face and vertex stands
// and which "usemtl" name it falls under.
struct Statements {
    struct Face {
        int line;
        std::size_t material;
    };
    std::vector<Face> faces;         // faces of three or more corners, in file order
    std::vector<int> positionLines;  // line of every "v"
    std::vector<std::string> materials{""};
    int lastLine = 0;
};

bool Scan(std::string_view text, std::string_view source, Statements& out, std::string& error) {
    std::size_t pos = 0, current = 0;
    int line = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view s = text.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        if (const std::size_t hash = s.find('#'); hash != std::string_view::npos) s = s.substr(0, hash);
        std::vector<std::string_view> tokens;
        for (std::size_t i = 0; i < s.size();) {
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            const std::size_t start = i;
            while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            if (i > start) tokens.push_back(s.substr(start, i - start));
        }
        if (tokens.empty()) continue;
        if (tokens[0] == "v") {
            out.positionLines.push_back(line);
        } else if (tokens[0] == "f") {
            if (tokens.size() < 4) {
                error = fmt::format("{}:{}: face needs at least 3 corners, found {}", source, line,
                                    tokens.size() - 1);
                return false;
            }
            out.faces.push_back({line, current});
        } else if (tokens[0] == "usemtl") {
            if (tokens.size() < 2) {
                error = fmt::format("{}:{}: 'usemtl' needs a material name", source, line);
                return false;
            }
            std::string name(s.substr(std::size_t(tokens[1].data() - s.data())));
            while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
            current = out.materials.size();
            for (std::size_t i = 0; i < out.materials.size(); ++i)
                if (out.materials[i] == name) current = i;
            if (current == out.materials.size()) out.materials.push_back(name);
        }
    }
    out.lastLine = line;
    return true;
}

// "... (line 4.)" in tinyobjloader's messages.
int LineOf(const std::string& message, int fallback) {
    const std::size_t at = message.rfind("line ");
    if (at == std::string::npos) return fallback;
    int line = 0;
    for (std::size_t i = at + 5; i < message.size() && std::isdigit(static_cast<unsigned char>(message[i]));
         ++i)
        line = line * 10 + (message[i] - '0');
    return line > 0 ? line : fallback;
}

std::string FirstLine(std::string s) {
    if (const std::size_t nl = s.find('\n'); nl != std::string::npos) s.resize(nl);
    return s;
}

}  // namespace

bool ObjLoader::Parse(std::string_view text, std::string_view sourceName, Mesh& out, std::string& error) {
    out.Clear();
    Statements statements;
    if (!Scan(text, sourceName, statements, error)) return false;

    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    config.triangulate = false;  // convex polygons are fanned below, keeping the file's corner order
    config.vertex_color = false;
    // Material libraries are not read (an empty one stands in): usemtl names pick the sub-mesh, the
    // scene picks the material.
    const bool parsed = reader.ParseFromString(std::string(text), "", config);
    if (!parsed) {
        const std::string message = FirstLine(reader.Error());
        error = fmt::format("{}:{}: {}", sourceName, LineOf(message, statements.lastLine),
                            message.find("Failed parse `f'") != std::string::npos
                                ? "face has an index that is zero or not a whole number"
                                : message);
        return false;
    }
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    const std::size_t positions = attrib.vertices.size() / 3, uvs = attrib.texcoords.size() / 2,
                      normals = attrib.normals.size() / 3;
    for (std::size_t i = 0; i < attrib.vertices.size(); ++i)
        if (!std::isfinite(attrib.vertices[i])) {
            const int line = i / 3 < statements.positionLines.size() ? statements.positionLines[i / 3]
                                                                     : statements.lastLine;
            error = fmt::format("{}:{}: 'v' has a number that is not finite", sourceName, line);
            return false;
        }

    const auto mirrored = [](glm::vec3 v) { return glm::vec3(-v.x, v.y, v.z); };
    std::vector<Vertex> vertices;
    std::vector<std::vector<std::uint32_t>> subIndices(statements.materials.size());
    std::unordered_map<Corner, std::uint32_t, CornerHash> shared;
    std::size_t faceNumber = 0;
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        std::size_t first = 0;
        for (const unsigned char cornerCount : shape.mesh.num_face_vertices) {
            const std::size_t n = cornerCount;
            const Statements::Face face = faceNumber < statements.faces.size()
                                              ? statements.faces[faceNumber]
                                              : Statements::Face{statements.lastLine, 0};
            ++faceNumber;
            Corner corners[256];
            bool allNormals = true;
            for (std::size_t i = 0; i < n; ++i) {
                const tinyobj::index_t& ix = shape.mesh.indices[first + i];
                const auto check = [&](int index, std::size_t count, const char* kind) {
                    if (index >= 0 && std::size_t(index) < count) return true;
                    // tinyobjloader has already turned the file's 1-based or negative index into a 0-based
                    // one.
                    error = index >= 0
                                ? fmt::format("{}:{}: {} index {} is out of range ({} in the file)",
                                              sourceName, face.line, kind, std::int64_t(index) + 1, count)
                                : fmt::format(
                                      "{}:{}: {} index is out of range (a negative index reaches back "
                                      "before the first of {})",
                                      sourceName, face.line, kind, count);
                    return false;
                };
                Corner& c = corners[i];
                c = {ix.vertex_index, ix.texcoord_index, ix.normal_index};
                if (!check(c.position, positions, "position")) return false;
                if (c.uv != -1 && !check(c.uv, uvs, "texture coordinate")) return false;
                if (c.normal != -1 && !check(c.normal, normals, "normal")) return false;
                allNormals = allNormals && c.normal >= 0;
            }
            first += n;
            const auto position = [&](int i) {
                return glm::vec3(attrib.vertices[3 * i], attrib.vertices[3 * i + 1],
                                 attrib.vertices[3 * i + 2]);
            };
            glm::vec3 flat(0.0f, 1.0f, 0.0f);
            if (!allNormals) {
                // Newell's method: robust for polygons with nearly collinear corners.
                glm::vec3 sum(0.0f);
                for (std::size_t i = 0; i < n; ++i) {
                    const glm::vec3 a = position(corners[i].position),
                                    b = position(corners[(i + 1) % n].position);
                    sum += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                                     (a.x - b.x) * (a.y + b.y));
                }
                if (glm::length(sum) > 1e-12f) flat = glm::normalize(sum);
            }
            std::uint32_t ids[256];
            for (std::size_t i = 0; i < n; ++i) {
                const Corner& c = corners[i];
                const auto make = [&] {
                    Vertex v;
                    v.position = mirrored(position(c.position));
                    v.normal = mirrored(c.normal >= 0 ? glm::vec3(attrib.normals[3 * c.normal],
                                                                  attrib.normals[3 * c.normal + 1],
                                                                  attrib.normals[3 * c.normal + 2])
                                                      : flat);
                    if (glm::length(v.normal) > 1e-12f) v.normal = glm::normalize(v.normal);
                    v.uv = c.uv >= 0 ? glm::vec2(attrib.texcoords[2 * c.uv], attrib.texcoords[2 * c.uv + 1])
                                     : glm::vec2(0.0f);
                    vertices.push_back(v);
                    return std::uint32_t(vertices.size() - 1);
                };
                if (c.normal >= 0) {
                    const auto [it, inserted] = shared.try_emplace(c, 0u);
                    if (inserted) it->second = make();
                    ids[i] = it->second;
                } else {
                    ids[i] = make();  // a flat normal belongs to this face only
                }
            }
            // The file's front faces run counter-clockwise; after the mirror they still look
            // counter-clockwise on screen, so the order is reversed to the clockwise fronts the engine draws.
            std::vector<std::uint32_t>& indices = subIndices[face.material];
            for (std::size_t i = 1; i + 1 < n; ++i)
                indices.insert(indices.end(), {ids[0], ids[i + 1], ids[i]});
        }
    }
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    for (std::size_t i = 0; i < subIndices.size(); ++i) {
        if (subIndices[i].empty()) continue;
        subMeshes.push_back({std::uint32_t(indices.size()), std::uint32_t(subIndices[i].size()),
                             statements.materials[i], nullptr});
        indices.insert(indices.end(), subIndices[i].begin(), subIndices[i].end());
    }
    if (indices.empty()) {
        error = fmt::format("{}:{}: no faces", sourceName, statements.lastLine);
        return false;
    }
    out.SetData(std::move(vertices), std::move(indices), std::move(subMeshes));
    return true;
}

std::shared_ptr<Mesh> ObjLoader::Load(const std::string& path) {
    auto mesh = std::make_shared<Mesh>(path);
    std::string text, error;
    if (!ContentFile::Read(path, ContentFile::kMaxMeshBytes, text, error)) {
        Log::Error("mesh {}: {}; using an empty mesh", path, error);
        return mesh;
    }
    if (!Parse(text, path, *mesh, error)) Log::Error("mesh {}; using an empty mesh", error);
    return mesh;
}

}  // namespace slipway
