#include "engine/render/ObjLoader.hpp"

#include "engine/content/ContentFile.hpp"

#include "engine/core/Log.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unordered_map>

namespace slipway {
namespace {

struct Corner {
    int position = -1, uv = -1, normal = -1;
    bool operator==(const Corner&) const = default;
};

struct CornerHash {
    std::size_t operator()(const Corner& c) const {
        return std::size_t(c.position) * 73856093u ^ std::size_t(c.uv) * 19349663u ^ std::size_t(c.normal) * 83492791u;
    }
};

class Parser {
public:
    Parser(std::string_view source) : m_source(source) {}

    bool Run(std::string_view text, Mesh& out, std::string& error);

private:
    bool Fail(std::string message) {
        m_error = std::string(m_source) + ":" + std::to_string(m_line) + ": " + std::move(message);
        return false;
    }
    bool Floats(const std::vector<std::string_view>& tokens, std::size_t minCount, std::size_t maxCount, float* out,
                const char* what);
    bool Index(std::string_view token, std::size_t count, const char* kind, int& out);
    bool Face(const std::vector<std::string_view>& tokens);

    std::string_view m_source;
    int m_line = 0;
    std::string m_error;
    std::vector<glm::vec3> m_positions, m_normals;
    std::vector<glm::vec2> m_uvs;
    std::vector<Vertex> m_vertices;
    std::unordered_map<Corner, std::uint32_t, CornerHash> m_shared;
    std::vector<std::string> m_materials{""};
    std::vector<std::vector<std::uint32_t>> m_subIndices{{}};
    std::size_t m_current = 0;
};

bool Parser::Floats(const std::vector<std::string_view>& tokens, std::size_t minCount, std::size_t maxCount, float* out,
                    const char* what) {
    const std::size_t n = tokens.size() - 1;
    if (n < minCount || n > maxCount)
        return Fail(fmt::format("'{}' needs {} to {} numbers, found {}", what, minCount, maxCount, n));
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view t = tokens[i + 1];
        float value = 0.0f;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
        if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value))
            return Fail(fmt::format("'{}' has '{}' where a number was expected", what, t));
        out[i] = value;
    }
    return true;
}

bool Parser::Index(std::string_view token, std::size_t count, const char* kind, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size())
        return Fail(fmt::format("face has '{}' where a {} index was expected", token, kind));
    // OBJ counts from 1; negative indices count back from the latest one.
    const long long resolved = value > 0 ? value - 1LL : static_cast<long long>(count) + value;
    if (value == 0 || resolved < 0 || resolved >= static_cast<long long>(count))
        return Fail(fmt::format("{} index {} is out of range ({} defined so far)", kind, value, count));
    out = int(resolved);
    return true;
}

bool Parser::Face(const std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) return Fail(fmt::format("face needs at least 3 corners, found {}", tokens.size() - 1));
    Corner corners[64];
    const std::size_t n = tokens.size() - 1;
    if (n > 64) return Fail(fmt::format("face has {} corners, at most 64 are supported", n));
    bool allNormals = true;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view t = tokens[i + 1];
        const std::size_t s1 = t.find('/');
        const std::size_t s2 = s1 == std::string_view::npos ? s1 : t.find('/', s1 + 1);
        if (s2 != std::string_view::npos && t.find('/', s2 + 1) != std::string_view::npos)
            return Fail(fmt::format("face corner '{}' has too many '/'", t));
        Corner& c = corners[i];
        if (!Index(t.substr(0, s1), m_positions.size(), "position", c.position)) return false;
        if (s1 != std::string_view::npos) {
            const std::string_view uv = t.substr(s1 + 1, s2 == std::string_view::npos ? s2 : s2 - s1 - 1);
            if (!uv.empty() && !Index(uv, m_uvs.size(), "texture coordinate", c.uv)) return false;
            if (s2 != std::string_view::npos && !Index(t.substr(s2 + 1), m_normals.size(), "normal", c.normal))
                return false;
        }
        allNormals = allNormals && c.normal >= 0;
    }
    const auto mirrored = [](glm::vec3 v) { return glm::vec3(-v.x, v.y, v.z); };
    glm::vec3 flat(0.0f, 1.0f, 0.0f);
    if (!allNormals) {
        // Newell's method: robust for polygons with nearly collinear corners.
        glm::vec3 sum(0.0f);
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3 a = m_positions[size_t(corners[i].position)], b = m_positions[size_t(corners[(i + 1) % n].position)];
            sum += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        }
        if (glm::length(sum) > 1e-12f) flat = glm::normalize(sum);
    }
    std::uint32_t ids[64];
    for (std::size_t i = 0; i < n; ++i) {
        const Corner& c = corners[i];
        const auto make = [&] {
            Vertex v;
            v.position = mirrored(m_positions[size_t(c.position)]);
            v.normal = mirrored(c.normal >= 0 ? m_normals[size_t(c.normal)] : flat);
            if (glm::length(v.normal) > 1e-12f) v.normal = glm::normalize(v.normal);
            v.uv = c.uv >= 0 ? m_uvs[size_t(c.uv)] : glm::vec2(0.0f);
            m_vertices.push_back(v);
            return std::uint32_t(m_vertices.size() - 1);
        };
        if (c.normal >= 0) {
            const auto [it, inserted] = m_shared.try_emplace(c, 0u);
            if (inserted) it->second = make();
            ids[i] = it->second;
        } else {
            ids[i] = make();  // a flat normal belongs to this face only
        }
    }
    // The file's front faces run counter-clockwise; after the mirror they still look counter-clockwise
    // on screen, so the order is reversed to the clockwise fronts the engine draws.
    std::vector<std::uint32_t>& indices = m_subIndices[m_current];
    for (std::size_t i = 1; i + 1 < n; ++i) indices.insert(indices.end(), {ids[0], ids[i + 1], ids[i]});
    return true;
}

bool Parser::Run(std::string_view text, Mesh& out, std::string& error) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++m_line;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        tokens.clear();
        for (std::size_t i = 0; i < line.size();) {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            const std::size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
            if (i > start) tokens.push_back(line.substr(start, i - start));
        }
        if (tokens.empty()) continue;
        const std::string_view key = tokens[0];
        bool ok = true;
        if (key == "v") {
            float p[4];
            ok = Floats(tokens, 3, 4, p, "v");
            if (ok) m_positions.push_back({p[0], p[1], p[2]});
        } else if (key == "vt") {
            float t[3] = {0, 0, 0};
            ok = Floats(tokens, 1, 3, t, "vt");
            if (ok) m_uvs.push_back({t[0], t[1]});
        } else if (key == "vn") {
            float n[3];
            ok = Floats(tokens, 3, 3, n, "vn");
            if (ok) m_normals.push_back({n[0], n[1], n[2]});
        } else if (key == "f") {
            ok = Face(tokens);
        } else if (key == "usemtl") {
            if (tokens.size() < 2) {
                ok = Fail("'usemtl' needs a material name");
            } else {
                const std::string name(line.substr(std::size_t(tokens[1].data() - line.data())));
                std::string trimmed = name;
                while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.pop_back();
                m_current = m_materials.size();
                for (std::size_t i = 0; i < m_materials.size(); ++i)
                    if (m_materials[i] == trimmed) m_current = i;
                if (m_current == m_materials.size()) {
                    m_materials.push_back(trimmed);
                    m_subIndices.emplace_back();
                }
            }
        } else if (key == "o" || key == "g" || key == "s" || key == "mtllib" || key == "l" || key == "p") {
            // Grouping, smoothing groups, material libraries, lines and points do not change the mesh.
        } else {
            ok = Fail(fmt::format("unsupported statement '{}'", key));
        }
        if (!ok) {
            error = m_error;
            out.Clear();
            return false;
        }
    }
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    for (std::size_t i = 0; i < m_subIndices.size(); ++i) {
        if (m_subIndices[i].empty()) continue;
        subMeshes.push_back({std::uint32_t(indices.size()), std::uint32_t(m_subIndices[i].size()), m_materials[i]});
        indices.insert(indices.end(), m_subIndices[i].begin(), m_subIndices[i].end());
    }
    if (indices.empty()) {
        error = std::string(m_source) + ":" + std::to_string(m_line) + ": no faces";
        out.Clear();
        return false;
    }
    out.SetData(std::move(m_vertices), std::move(indices), std::move(subMeshes));
    return true;
}

}  // namespace

bool ObjLoader::Parse(std::string_view text, std::string_view sourceName, Mesh& out, std::string& error) {
    Parser parser(sourceName);
    return parser.Run(text, out, error);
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
