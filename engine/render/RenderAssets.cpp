#include "engine/render/RenderAssets.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/content/ContentJson.hpp"
#include "engine/core/Asset.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/MeshFactory.hpp"
#include "engine/render/ObjLoader.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/ModelSource.hpp"

namespace slipway {
namespace {
using Json = nlohmann::json;

// Supplies the "got ..." end of the error messages. Arrays give only their length and objects only
// their kind, so a large value does not fill the log.
std::string Describe(const Json& j) {
    if (j.is_string()) return "the string \"" + j.get<std::string>() + "\"";
    if (j.is_number()) return "the number " + j.dump();
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    if (j.is_null()) return "null";
    if (j.is_array()) return "an array of " + std::to_string(j.size());
    return "an object";
}

// Leaves v alone when c is not a hex digit.
bool HexDigit(char c, int& v) {
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else
        return false;
    return true;
}

bool ParseColor(const Json& j, glm::vec4& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        glm::vec4 c{1.0f};
        for (size_t i = 0; i < j.size(); ++i) {
            // Beyond ±1000 a channel is a mistake (and beyond a float's range undefined to convert).
            const auto v = ContentJson::Number(j[i], -1000.0, 1000.0);
            if (!v) return false;
            c[int(i)] = float(*v);
        }
        out = c;
        return true;
    }
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    glm::vec4 c{1.0f};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = 0, lo = 0;
        if (!HexDigit(s[i], hi) || !HexDigit(s[i + 1], lo)) return false;
        c[int(k)] = float(hi * 16 + lo) / 255.0f;
    }
    out = c;
    return true;
}

bool ParseVec2(const Json& j, glm::vec2& out) {
    if (!j.is_array() || j.size() != 2) return false;
    const auto x = ContentJson::Number(j[0], -1e6, 1e6), y = ContentJson::Number(j[1], -1e6, 1e6);
    if (!x || !y) return false;
    out = {float(*x), float(*y)};
    return true;
}

// Through the one content reader: a syntax error loses the file, a number out of range only its property.
std::optional<Json> ParseJson(std::string_view text, const std::string& name,
                              std::vector<std::string>& errors) {
    LoadReport report;
    report.logErrors = false;
    auto doc = ContentJson::Parse<Json>(text, name, report);
    for (const LoadError& e : report.Errors()) errors.push_back(e.ToString());
    return doc;
}

std::atomic<RenderAssets::ModelMeshLoader> g_modelMeshLoader{nullptr};

std::shared_ptr<Texture>* TextureSlot(Material& m, std::string_view key) {
    if (key == "mainTexture") return &m.mainTexture;
    if (key == "normalTexture") return &m.normalTexture;
    if (key == "metallicRoughnessTexture") return &m.metallicRoughnessTexture;
    if (key == "occlusionTexture") return &m.occlusionTexture;
    if (key == "emissiveTexture") return &m.emissiveTexture;
    return nullptr;
}

// Metallic and roughness are fractions; the strengths may exceed 1 (a lamp brighter than white).
float* FactorSlot(Material& m, std::string_view key) {
    if (key == "metallic") return &m.metallic;
    if (key == "roughness") return &m.roughness;
    if (key == "normalScale") return &m.normalScale;
    if (key == "occlusionStrength") return &m.occlusionStrength;
    if (key == "emissiveStrength") return &m.emissiveStrength;
    return nullptr;
}

std::shared_ptr<Texture> LoadTextureFile(const std::string& path) {
    const auto full = Content::Resolve(path);
    if (!full) return nullptr;
    auto texture = Texture::Load(*full);
    // A fallback texture counts as a failed load, so that callers get null and can report the
    // path.
    if (texture->IsFallback()) return nullptr;
    return texture;
}

std::shared_ptr<RenderTexture> LoadRenderTextureFile(const std::string& path) {
    // A render texture joins a camera drawing into it and the materials showing it, which may load at
    // different times; the asset cache only remembers live assets, so these are kept for the process.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<RenderTexture>> kept;
    const auto full = Content::Resolve(path);
    if (!full) return nullptr;
    // Held from the lookup to the insert, so two threads asking for the same file end up with one
    // object rather than a camera and a material on different ones. The map is keyed by the
    // resolved path.
    std::lock_guard lock(mutex);
    if (auto it = kept.find(*full); it != kept.end()) return it->second;
    const auto text = Content::ReadText(path);
    if (!text) return nullptr;
    int width = 256, height = 256;
    std::vector<std::string> errors;
    // The result is ignored on purpose: a missing or faulty key keeps 256, and the render texture
    // is still made and kept.
    RenderAssets::ParseRenderTexture(*text, path, width, height, errors);
    for (const auto& e : errors) Log::Error("render texture {}", e);
    auto rt = std::make_shared<RenderTexture>(width, height, path);
    kept.emplace(*full, rt);
    return rt;
}
}  // namespace

bool RenderAssets::IsRenderTexturePath(std::string_view path) {
    constexpr std::string_view suffix = ".rendertexture.json";
    // The length test has to come first, because the unsigned subtraction would wrap for a short
    // path and substr would throw.
    return path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix;
}

bool RenderAssets::ParseMaterial(std::string_view text, const std::string& name, Material& out,
                                 std::vector<std::string>& errors) {
    const size_t before = errors.size();
    const auto doc = ParseJson(text, name, errors);
    if (!doc) return false;
    if (!doc->is_object()) {
        errors.push_back(name + ": expected an object of material properties, got " + Describe(*doc));
        return false;
    }
    auto bad = [&](const std::string& key, const char* expected, const Json& got) {
        errors.push_back(fmt::format("{}:/{}: expected {}, got {}", name, key, expected, Describe(got)));
    };
    bool transparent = false;
    for (const auto& [key, value] : doc->items()) {
        if (key == "color") {
            if (!ParseColor(value, out.color)) bad(key, "a colour [r, g, b(, a)] or \"#rrggbb(aa)\"", value);
        } else if (std::shared_ptr<Texture>* slot = TextureSlot(out, key)) {
            if (!value.is_string()) {
                bad(key, "a content path", value);
                continue;
            }
            const std::string path = value.get<std::string>();
            if (path.empty()) continue;
            if (!Content::Exists(path)) {
                errors.push_back(fmt::format("{}:/{}: missing texture '{}'", name, key, path));
                continue;
            }
            if (IsRenderTexturePath(path)) {
                auto rt = std::static_pointer_cast<RenderTexture>(
                    AssetLoaders::Load(RenderTexture::kAssetType, path));
                if (rt)
                    *slot = rt->ColorTexture();
                else
                    errors.push_back(fmt::format("{}:/{}: '{}' is not a render texture", name, key, path));
            } else {
                auto texture =
                    std::static_pointer_cast<Texture>(AssetLoaders::Load(Texture::kAssetType, path));
                if (texture) {
                    // Data maps are used as stored; only colour maps are sRGB.
                    if (key == "normalTexture" || key == "metallicRoughnessTexture" ||
                        key == "occlusionTexture")
                        texture->SetColorSpace(ColorSpace::Linear);
                    *slot = std::move(texture);
                } else
                    errors.push_back(
                        fmt::format("{}:/{}: '{}' could not be read as an image", name, key, path));
            }
        } else if (float* factor = FactorSlot(out, key)) {
            if (const auto v = ContentJson::Number(value, 0.0, 1000.0)) {
                *factor = float(*v);
                if (key == "metallic" || key == "roughness") *factor = std::min(*factor, 1.0f);
            } else
                bad(key, "a number from 0 to 1000", value);
        } else if (key == "emissive") {
            glm::vec4 c{out.emissive, 1.0f};
            if (ParseColor(value, c))
                out.emissive = glm::vec3(c);
            else
                bad(key, "a colour [r, g, b] or \"#rrggbb\"", value);
        } else if (key == "offset") {
            if (!ParseVec2(value, out.textureOffset)) bad(key, "[x, y]", value);
        } else if (key == "scale") {
            if (!ParseVec2(value, out.textureScale)) bad(key, "[x, y]", value);
        } else if (key == "transparent") {
            if (value.is_boolean())
                transparent = value.get<bool>();
            else
                bad(key, "true or false", value);
        } else if (key == "renderMode") {
            static constexpr std::array<std::pair<const char*, RenderMode>, 4> kModes{
                {{"Opaque", RenderMode::Opaque},
                 {"Cutout", RenderMode::Cutout},
                 {"Transparent", RenderMode::Transparent},
                 {"Additive", RenderMode::Additive}}};
            bool found = false;
            if (value.is_string())
                for (const auto& [modeName, mode] : kModes)
                    if (value.get<std::string>() == modeName) {
                        out.renderMode = mode;
                        found = true;
                    }
            if (!found) bad(key, "one of Opaque, Cutout, Transparent, Additive", value);
        } else if (key == "alphaCutoff") {
            if (value.is_number())
                out.alphaCutoff = float(std::clamp(value.get<double>(), 0.0, 1.0));
            else
                bad(key, "a number from 0 to 1", value);
        } else if (key == "lit") {
            if (value.is_boolean())
                out.lit = value.get<bool>();
            else
                bad(key, "true or false", value);
        } else if (key == "water") {
            if (value.is_boolean())
                out.water = value.get<bool>();
            else
                bad(key, "true or false", value);
        } else if (key == "doubleSided") {
            if (value.is_boolean())
                out.doubleSided = value.get<bool>();
            else
                bad(key, "true or false", value);
        } else {
            errors.push_back(fmt::format(
                "{}:/{}: no material property '{}' (color, mainTexture, offset, scale, "
                "transparent, renderMode, alphaCutoff, lit, doubleSided, water, metallic, roughness, "
                "normalTexture, normalScale, metallicRoughnessTexture, occlusionTexture, "
                "occlusionStrength, emissive, emissiveStrength, emissiveTexture)",
                name, key, key));
        }
    }
    if (transparent && out.renderMode == RenderMode::Opaque) out.renderMode = RenderMode::Transparent;
    return errors.size() == before;
}

bool RenderAssets::ParseRenderTexture(std::string_view text, const std::string& name, int& width, int& height,
                                      std::vector<std::string>& errors) {
    const size_t before = errors.size();
    const auto doc = ParseJson(text, name, errors);
    if (!doc) return false;
    if (!doc->is_object()) {
        errors.push_back(name + ": expected { \"width\": W, \"height\": H }, got " + Describe(*doc));
        return false;
    }
    for (const auto& [key, value] : doc->items()) {
        int* target = key == "width" ? &width : key == "height" ? &height : nullptr;
        if (!target) {
            errors.push_back(
                fmt::format("{}:/{}: no render texture property '{}' (width, height)", name, key, key));
            continue;
        }
        if (const auto pixels = ContentJson::Integer(value, 1, 8192))
            *target = int(*pixels);
        else
            errors.push_back(
                fmt::format("{}:/{}: expected a whole number of pixels from 1 to 8192, got {}; using {}",
                            name, key, Describe(value), *target));
    }
    return errors.size() == before;
}

// Answers without building the meshes. The list has to stay in step with the names BuiltinMesh
// compares.
bool RenderAssets::IsBuiltinMesh(std::string_view name) {
    for (std::string_view n : {"box", "cylinder", "sphere", "capsule", "plane", "quad"})
        if (n == name) return true;
    return false;
}

std::shared_ptr<Mesh> RenderAssets::BuiltinMesh(std::string_view name) {
    struct Builtins {
        std::once_flag once;
        std::shared_ptr<Mesh> box, cylinder, sphere, capsule, plane, quad;
    };
    static Builtins b;
    // The first call builds all six, whatever name it asks for, and concurrent callers wait until
    // they are ready. Later calls return the same shared objects, so a change to one would show
    // everywhere it is used.
    std::call_once(b.once, [] {
        auto make = [](Mesh m, const char* n) {
            m.SetName(n);
            return std::make_shared<Mesh>(std::move(m));
        };
        b.box = make(MeshFactory::Box(), "box");
        b.cylinder = make(MeshFactory::Cylinder(), "cylinder");
        b.sphere = make(MeshFactory::Sphere(), "sphere");
        b.capsule = make(MeshFactory::Capsule(), "capsule");
        b.plane = make(MeshFactory::Plane(), "plane");
        b.quad = make(MeshFactory::Quad(), "quad");
    });
    if (name == "box") return b.box;
    if (name == "cylinder") return b.cylinder;
    if (name == "sphere") return b.sphere;
    if (name == "capsule") return b.capsule;
    if (name == "plane") return b.plane;
    if (name == "quad") return b.quad;
    return nullptr;
}

std::shared_ptr<Mesh> RenderAssets::ResolveMesh(const std::string& nameOrPath, std::string_view user) {
    if (nameOrPath.empty()) return nullptr;
    if (auto builtin = BuiltinMesh(nameOrPath)) return builtin;
    if (ModelSource::IsModelPath(nameOrPath)) {
        // The model loader names the file and the problem itself, and always gives something to draw.
        if (g_modelMeshLoader.load())
            return std::static_pointer_cast<Mesh>(AssetLoaders::Load(Mesh::kAssetType, nameOrPath));
        Log::Error("{}: mesh '{}' is a model, but this program reads no models; nothing is drawn", user,
                   nameOrPath);
        return nullptr;
    }
    if (!Content::Exists(nameOrPath)) {
        Log::Error(
            "{}: mesh '{}' is neither a primitive (box, cylinder, sphere, capsule, plane, quad) nor a "
            "content "
            "file; nothing is drawn",
            user, nameOrPath);
        return nullptr;
    }
    auto mesh = std::static_pointer_cast<Mesh>(AssetLoaders::Load(Mesh::kAssetType, nameOrPath));
    if (!mesh) Log::Error("{}: mesh '{}' could not be read; nothing is drawn", user, nameOrPath);
    return mesh;
}

void RenderAssets::SetModelMeshLoader(ModelMeshLoader loader) {
    g_modelMeshLoader = loader;
}

void RenderAssets::RegisterLoaders() {
    AssetLoaders::Register(Texture::kAssetType, [](const std::string& path) -> std::shared_ptr<void> {
        if (IsRenderTexturePath(path)) {
            auto rt =
                std::static_pointer_cast<RenderTexture>(AssetLoaders::Load(RenderTexture::kAssetType, path));
            return rt ? rt->ColorTexture() : nullptr;
        }
        return LoadTextureFile(path);
    });
    AssetLoaders::Register(RenderTexture::kAssetType, [](const std::string& path) -> std::shared_ptr<void> {
        if (!IsRenderTexturePath(path)) {
            Log::Error("render texture {}: expected a file ending in .rendertexture.json", path);
            return nullptr;
        }
        return LoadRenderTextureFile(path);
    });
    AssetLoaders::Register(Material::kAssetType, [](const std::string& path) -> std::shared_ptr<void> {
        const auto text = Content::ReadText(path);
        if (!text) return nullptr;
        auto material = std::make_shared<Material>(path);
        std::vector<std::string> errors;
        ParseMaterial(*text, path, *material, errors);
        // A material with mistakes still loads: the broken properties keep their defaults and say so.
        for (const auto& e : errors) Log::Error("material {}", e);
        return material;
    });
    // Fonts are drawn by the UI painter, which keeps its own; this loader is how --validate checks them.
    AssetLoaders::Register("Font", [](const std::string& path) -> std::shared_ptr<void> {
        const auto full = Content::Resolve(path);
        if (!full) return nullptr;
        auto font = Font::Load(*full);
        return font->IsValid() ? font : nullptr;
    });
    AssetLoaders::Register(Mesh::kAssetType, [](const std::string& path) -> std::shared_ptr<void> {
        if (auto builtin = BuiltinMesh(path)) return builtin;
        if (ModelSource::IsModelPath(path)) {
            const ModelMeshLoader loader = g_modelMeshLoader.load();
            return loader ? loader(path) : nullptr;
        }
        const auto full = Content::Resolve(path);
        if (!full) return nullptr;
        auto mesh = ObjLoader::Load(*full);
        if (mesh->Empty()) return nullptr;
        return mesh;
    });
}

}  // namespace slipway
