#pragma once
// Small glTF files written by the tests themselves: a builder for the JSON and the binary buffer, saved
// as .glb or as .gltf with an external .bin, into a scratch content folder.
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace slipway::test {

struct GltfFile {
    nlohmann::json doc = {{"asset", {{"version", "2.0"}}}};
    std::string bin;

    // A buffer view over `bytes` (4-byte aligned in the buffer).
    template <typename T>
    int View(const std::vector<T>& values) {
        while (bin.size() % 4) bin.push_back('\0');
        const size_t offset = bin.size();
        bin.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
        doc["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        return int(doc["bufferViews"].size() - 1);
    }
    int Accessor(int view, int componentType, size_t count, const char* type, bool normalized = false) {
        nlohmann::json a = {
            {"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
        if (normalized) a["normalized"] = true;
        doc["accessors"].push_back(a);
        return int(doc["accessors"].size() - 1);
    }
    int Floats(const std::vector<float>& values, const char* type, size_t perElement) {
        return Accessor(View(values), 5126, values.size() / perElement, type);
    }
    // A mesh with one primitive per entry of `primitives`; returns its index.
    int Mesh(std::vector<nlohmann::json> primitives, const std::string& name = "") {
        nlohmann::json m = {{"primitives", primitives}};
        if (!name.empty()) m["name"] = name;
        doc["meshes"].push_back(m);
        return int(doc["meshes"].size() - 1);
    }
    int Node(nlohmann::json node) {
        doc["nodes"].push_back(std::move(node));
        return int(doc["nodes"].size() - 1);
    }
    void Scene(std::vector<int> roots) {
        doc["scenes"] = nlohmann::json::array({{{"nodes", roots}}});
        doc["scene"] = 0;
    }

    std::string Glb() const {
        nlohmann::json d = doc;
        d["buffers"] = nlohmann::json::array({{{"byteLength", bin.size()}}});
        std::string json = d.dump();
        while (json.size() % 4) json.push_back(' ');
        std::string body = bin;
        while (body.size() % 4) body.push_back('\0');
        std::string out;
        auto u32 = [&out](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        u32(0x46546C67);  // "glTF"
        u32(2);
        u32(std::uint32_t(12 + 8 + json.size() + 8 + body.size()));
        u32(std::uint32_t(json.size()));
        u32(0x4E4F534A);  // "JSON"
        out += json;
        u32(std::uint32_t(body.size()));
        u32(0x004E4942);  // "BIN"
        out += body;
        return out;
    }
    // The JSON form, its buffer in a file `binName` next to it.
    std::string Gltf(const std::string& binName) const {
        nlohmann::json d = doc;
        d["buffers"] = nlohmann::json::array({{{"byteLength", bin.size()}, {"uri", binName}}});
        return d.dump(1);
    }
};

// A fresh content folder for one test, removed afterwards.
struct ScratchContent {
    std::filesystem::path root;
    explicit ScratchContent(const std::string& label) {
        static int serial = 0;
        root = std::filesystem::temp_directory_path() /
               ("slipway-" + label + "-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~ScratchContent() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& relative, const std::string& bytes) const {
        const auto p = root / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

// One triangle's corners, for a POSITION accessor.
inline std::vector<float> Triangle(float x0, float y0, float z0, float x1, float y1, float z1, float x2,
                                   float y2, float z2) {
    return {x0, y0, z0, x1, y1, z1, x2, y2, z2};
}

}  // namespace slipway::test
