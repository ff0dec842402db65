#include "engine/model/GltfLoader.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

#include "engine/content/ContentFile.hpp"
#include "engine/core/Asset.hpp"
#include "engine/model/GltfAccessor.hpp"
#include "engine/model/GltfFiles.hpp"
#include "engine/model/MeshTangents.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshFactory.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Content.hpp"

namespace slipway {
namespace {
namespace gl = tinygltf;
using gltf::Accessor;
using gltf::ColorReader;
using gltf::ComponentTypeName;
using gltf::DecodedImages;
using gltf::FileAccess;
using gltf::LinearToSrgb;
using gltf::ReadFloats;
using gltf::ReadIndices;

// ---- axes ---------------------------------------------------------------------------------
glm::vec3 Mirror(glm::vec3 v) {
    return {v.x, v.y, -v.z};
}

const glm::mat4 kMirror = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));

// A file's claimed sizes only guide reserving; more than this many elements grow as they are read.
constexpr size_t kMaxReserve = size_t(1) << 24;

class Reader {
public:
    Reader(const gl::Model& m, std::string path, std::vector<std::string>& errors,
           const DecodedImages& images, const FileAccess& files)
        : m_m(m), m_path(std::move(path)), m_errors(errors), m_images(images), m_files(files) {}

    std::shared_ptr<Model> Run();

private:
    void Error(const std::string& pointer, const std::string& what) {
        m_errors.push_back(fmt::format("{}:{}: {}", m_path, pointer, what));
    }

    // Checks the accessor's buffer view and buffer hold every element it claims.
    bool View(int index, const std::string& pointer, Accessor& out);
    bool ReadPrimitive(const gl::Primitive& prim, const std::string& pointer, std::vector<Vertex>& vertices,
                       std::vector<std::uint32_t>& indices, bool wantTangents);
    std::shared_ptr<const Material> GetMaterial(int index);
    std::shared_ptr<Texture> GetTexture(int textureIndex, const std::string& pointer, bool colour);
    std::shared_ptr<Mesh> ReadMesh(int index);
    void ReadNodes(Model& model);
    void Flatten(Model& model);

    const gl::Model& m_m;
    std::string m_path;
    std::vector<std::string>& m_errors;
    const DecodedImages& m_images;
    const FileAccess& m_files;
    std::map<int, std::shared_ptr<const Material>> m_materials;
    // Scratch arrays of the primitive being read, kept for the next one.
    std::vector<float> m_positions, m_normals, m_uvs, m_tangents;
    std::vector<glm::u8vec4> m_vertexColors;
    ColorReader m_colors;
    std::map<std::pair<int, bool>, std::shared_ptr<Texture>> m_textures;
    std::shared_ptr<const Material> m_default;
};

bool Reader::View(int index, const std::string& pointer, Accessor& out) {
    if (index < 0 || size_t(index) >= m_m.accessors.size()) {
        Error(pointer,
              fmt::format("expected an accessor index below {}, got {}", m_m.accessors.size(), index));
        return false;
    }
    const gl::Accessor& a = m_m.accessors[size_t(index)];
    const std::string where = fmt::format("/accessors/{}", index);
    if (a.sparse.isSparse) {
        Error(where + "/sparse", "sparse accessors are not supported");
        return false;
    }
    const int componentSize = gl::GetComponentSizeInBytes(std::uint32_t(a.componentType));
    const int components = gl::GetNumComponentsInType(std::uint32_t(a.type));
    if (componentSize <= 0 || components <= 0) {
        Error(where, "expected a known componentType and type");
        return false;
    }
    out = Accessor{};
    out.count = a.count;
    out.componentType = a.componentType;
    out.components = components;
    out.normalized = a.normalized;
    const size_t element = size_t(componentSize) * size_t(components);
    if (a.bufferView < 0) return true;  // all zeros
    if (size_t(a.bufferView) >= m_m.bufferViews.size()) {
        Error(where + "/bufferView", fmt::format("expected a buffer view index below {}, got {}",
                                                 m_m.bufferViews.size(), a.bufferView));
        return false;
    }
    const gl::BufferView& v = m_m.bufferViews[size_t(a.bufferView)];
    const std::string viewWhere = fmt::format("/bufferViews/{}", a.bufferView);
    if (v.buffer < 0 || size_t(v.buffer) >= m_m.buffers.size()) {
        Error(viewWhere + "/buffer",
              fmt::format("expected a buffer index below {}, got {}", m_m.buffers.size(), v.buffer));
        return false;
    }
    const gl::Buffer& b = m_m.buffers[size_t(v.buffer)];
    if (v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset) {
        Error(viewWhere, fmt::format("bytes {} to {} lie outside buffer {} of {} bytes", v.byteOffset,
                                     v.byteOffset + v.byteLength, v.buffer, b.data.size()));
        return false;
    }
    const size_t stride = v.byteStride ? v.byteStride : element;
    if (stride < element) {
        Error(viewWhere + "/byteStride",
              fmt::format("stride {} is shorter than an element of {} bytes", stride, element));
        return false;
    }
    if (a.count > 0) {
        const size_t needed = a.byteOffset + stride * (a.count - 1) + element;
        if (a.byteOffset > v.byteLength || needed > v.byteLength || (a.count - 1) > (SIZE_MAX / stride)) {
            Error(where, fmt::format("{} elements from byte {} need {} bytes, but buffer view {} has {}",
                                     a.count, a.byteOffset, needed, a.bufferView, v.byteLength));
            return false;
        }
    }
    out.data = b.data.data() + v.byteOffset + a.byteOffset;
    out.stride = stride;
    return true;
}

std::shared_ptr<Texture> Reader::GetTexture(int textureIndex, const std::string& pointer, bool colour) {
    if (textureIndex < 0) return nullptr;
    const auto key = std::make_pair(textureIndex, colour);
    if (auto it = m_textures.find(key); it != m_textures.end()) return it->second;
    std::shared_ptr<Texture> result;
    auto fail = [&](const std::string& where, const std::string& what) {
        Error(where, what);
        // A missing picture shows as magenta where it carries the colour; other maps are left out.
        result = colour ? Texture::Fallback(m_path + pointer) : nullptr;
    };
    if (size_t(textureIndex) >= m_m.textures.size()) {
        fail(pointer + "/index",
             fmt::format("expected a texture index below {}, got {}", m_m.textures.size(), textureIndex));
    } else {
        const gl::Texture& t = m_m.textures[size_t(textureIndex)];
        const int source = t.source;
        if (source < 0 || size_t(source) >= m_m.images.size()) {
            fail(fmt::format("/textures/{}/source", textureIndex),
                 fmt::format("expected an image index below {}, got {}", m_m.images.size(), source));
        } else if (auto img = m_images.images.find(source); img != m_images.images.end()) {
            TextureOptions options;
            if (t.sampler >= 0 && size_t(t.sampler) < m_m.samplers.size()) {
                const gl::Sampler& s = m_m.samplers[size_t(t.sampler)];
                if (s.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) options.filter = TextureFilter::Nearest;
                if (s.wrapS == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE &&
                    s.wrapT == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE)
                    options.wrap = TextureWrap::Clamp;
            }
            const gl::Image& gi = m_m.images[size_t(source)];
            const std::string name = gi.uri.empty() || gi.uri.rfind("data:", 0) == 0
                                         ? fmt::format("{}:/images/{}", m_path, source)
                                         : (m_files.dir.empty() ? gi.uri : m_files.dir + "/" + gi.uri);
            result = Texture::FromImage(img->second, name, options);
        } else if (auto err = m_images.errors.find(source); err != m_images.errors.end()) {
            fail(fmt::format("/images/{}", source), "expected a PNG or JPEG picture: " + err->second);
        } else {
            const gl::Image& gi = m_m.images[size_t(source)];
            if (!gi.uri.empty())
                fail(fmt::format("/images/{}/uri", source),
                     fmt::format(
                         "missing image '{}' (expected a file next to the model inside the content folder)",
                         gi.uri));
            else
                fail(fmt::format("/images/{}", source), "expected a uri or a bufferView holding a picture");
        }
    }
    m_textures[key] = result;
    return result;
}

std::shared_ptr<const Material> Reader::GetMaterial(int index) {
    if (index < 0 || size_t(index) >= m_m.materials.size()) {
        if (index >= 0)
            Error("/materials",
                  fmt::format("expected a material index below {}, got {}", m_m.materials.size(), index));
        // glTF's default material: white, fully metallic and rough.
        if (!m_default) {
            auto m = std::make_shared<Material>(m_path + " default");
            m->metallic = 1.0f;
            m->roughness = 1.0f;
            m_default = m;
        }
        return m_default;
    }
    if (auto it = m_materials.find(index); it != m_materials.end()) return it->second;
    const gl::Material& src = m_m.materials[size_t(index)];
    const std::string where = fmt::format("/materials/{}", index);

    // The yard's own materials by name keep the generated models small and consistent.
    const bool plainName = !src.name.empty() && src.name.find_first_of("/\\:") == std::string::npos &&
                           src.name.find("..") == std::string::npos;
    if (plainName && Content::Exists("materials/" + src.name + ".json")) {
        auto shared = std::static_pointer_cast<Material>(
            AssetLoaders::Load(Material::kAssetType, "materials/" + src.name + ".json"));
        if (shared) return m_materials[index] = shared;
    }

    auto m = std::make_shared<Material>(src.name.empty() ? m_path + where : src.name);
    const gl::PbrMetallicRoughness& pbr = src.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
        m->color = {LinearToSrgb(float(pbr.baseColorFactor[0])), LinearToSrgb(float(pbr.baseColorFactor[1])),
                    LinearToSrgb(float(pbr.baseColorFactor[2])),
                    std::clamp(float(pbr.baseColorFactor[3]), 0.0f, 1.0f)};
    m->metallic = std::clamp(float(pbr.metallicFactor), 0.0f, 1.0f);
    m->roughness = std::clamp(float(pbr.roughnessFactor), 0.0f, 1.0f);
    m->mainTexture =
        GetTexture(pbr.baseColorTexture.index, where + "/pbrMetallicRoughness/baseColorTexture", true);
    m->metallicRoughnessTexture = GetTexture(pbr.metallicRoughnessTexture.index,
                                             where + "/pbrMetallicRoughness/metallicRoughnessTexture", false);
    m->normalTexture = GetTexture(src.normalTexture.index, where + "/normalTexture", false);
    m->normalScale = float(src.normalTexture.scale);
    m->occlusionTexture = GetTexture(src.occlusionTexture.index, where + "/occlusionTexture", false);
    m->occlusionStrength = std::clamp(float(src.occlusionTexture.strength), 0.0f, 1.0f);
    m->emissiveTexture = GetTexture(src.emissiveTexture.index, where + "/emissiveTexture", true);
    if (src.emissiveFactor.size() == 3) {
        // An sRGB colour cannot exceed white: brighter factors move into the strength.
        glm::vec3 e{float(src.emissiveFactor[0]), float(src.emissiveFactor[1]), float(src.emissiveFactor[2])};
        const float peak = std::max({e.r, e.g, e.b});
        if (peak > 1.0f) {
            e /= peak;
            m->emissiveStrength = peak;
        }
        m->emissive = {LinearToSrgb(e.r), LinearToSrgb(e.g), LinearToSrgb(e.b)};
    }
    if (auto ext = src.extensions.find("KHR_materials_emissive_strength"); ext != src.extensions.end()) {
        const gl::Value& strength = ext->second.Get("emissiveStrength");
        if (strength.IsNumber())
            m->emissiveStrength *= std::clamp(float(strength.GetNumberAsDouble()), 0.0f, 1000.0f);
    }
    if (src.extensions.count("KHR_materials_unlit")) m->lit = false;
    if (src.alphaMode == "MASK") {
        m->renderMode = RenderMode::Cutout;
        m->alphaCutoff = std::clamp(float(src.alphaCutoff), 0.0f, 1.0f);
    } else if (src.alphaMode == "BLEND") {
        m->renderMode = RenderMode::Transparent;
    } else if (src.alphaMode != "OPAQUE" && !src.alphaMode.empty()) {
        Error(where + "/alphaMode",
              fmt::format("expected OPAQUE, MASK or BLEND, got '{}'; drawn opaque", src.alphaMode));
    }
    m->doubleSided = src.doubleSided;
    return m_materials[index] = m;
}

bool Reader::ReadPrimitive(const gl::Primitive& prim, const std::string& pointer,
                           std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices,
                           bool wantTangents) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
        prim.mode != TINYGLTF_MODE_TRIANGLE_FAN && prim.mode != -1) {
        Error(pointer + "/mode",
              fmt::format("expected triangles (mode 4, 5 or 6), got mode {}; left out", prim.mode));
        return false;
    }
    auto attribute = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    const int posIndex = attribute("POSITION");
    if (posIndex < 0) {
        Error(pointer + "/attributes", "expected a POSITION attribute; left out");
        return false;
    }
    struct Channel {
        const char* name;
        std::vector<int> types;  // accepted TINYGLTF_TYPE_* values
        bool integersAllowed;    // normalized bytes and shorts
        Accessor view;
        bool present = false;
    };
    Channel channels[] = {{"POSITION", {TINYGLTF_TYPE_VEC3}, false, {}},
                          {"NORMAL", {TINYGLTF_TYPE_VEC3}, false, {}},
                          {"TEXCOORD_0", {TINYGLTF_TYPE_VEC2}, true, {}},
                          {"TANGENT", {TINYGLTF_TYPE_VEC4}, false, {}},
                          {"COLOR_0", {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, true, {}}};
    size_t count = 0;
    for (Channel& ch : channels) {
        const int index = attribute(ch.name);
        if (index < 0) continue;
        const std::string where = pointer + "/attributes/" + ch.name;
        if (!View(index, where, ch.view)) return false;
        const gl::Accessor& a = m_m.accessors[size_t(index)];
        const bool typeOk = std::find(ch.types.begin(), ch.types.end(), a.type) != ch.types.end();
        const bool componentOk = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                                 (ch.integersAllowed && a.normalized &&
                                  (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                   a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT));
        if (!typeOk || !componentOk) {
            Error(where, fmt::format("expected {} {}, got {} components of {}",
                                     ch.integersAllowed ? "float or normalized unsigned" : "float",
                                     ch.types.size() == 2                ? "VEC3 or VEC4"
                                     : ch.types[0] == TINYGLTF_TYPE_VEC2 ? "VEC2"
                                     : ch.types[0] == TINYGLTF_TYPE_VEC3 ? "VEC3"
                                                                         : "VEC4",
                                     ch.view.components, ComponentTypeName(a.componentType)));
            return false;
        }
        if (&ch == &channels[0]) {
            count = a.count;
        } else if (a.count != count) {
            Error(where, fmt::format("expected {} elements like POSITION, got {}", count, a.count));
            return false;
        }
        ch.present = true;
    }
    const Accessor &pos = channels[0].view, &nrm = channels[1].view, &uv = channels[2].view,
                   &tng = channels[3].view, &col = channels[4].view;
    const bool hasNormals = channels[1].present, hasTangents = channels[3].present,
               hasColors = channels[4].present;

    // Corner order of the file's triangles, before the winding is turned.
    std::vector<std::uint32_t> corners;
    if (prim.indices >= 0) {
        Accessor ix;
        if (!View(prim.indices, pointer + "/indices", ix)) return false;
        const gl::Accessor& a = m_m.accessors[size_t(prim.indices)];
        if (a.type != TINYGLTF_TYPE_SCALAR || a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) {
            Error(pointer + "/indices", fmt::format("expected SCALAR integers, got {} components of {}",
                                                    ix.components, ComponentTypeName(a.componentType)));
            return false;
        }
        ReadIndices(ix, corners);
        for (size_t i = 0; i < corners.size(); ++i) {
            if (corners[i] >= count) {
                Error(pointer + "/indices",
                      fmt::format("index {} at position {} is out of range ({} vertices); left out",
                                  corners[i], i, count));
                return false;
            }
        }
    } else {
        corners.resize(count);
        for (size_t i = 0; i < count; ++i) corners[i] = std::uint32_t(i);
    }
    std::vector<std::uint32_t> tris;
    if (prim.mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        for (size_t i = 2; i < corners.size(); ++i) {
            if (i % 2 == 0)
                tris.insert(tris.end(), {corners[i - 2], corners[i - 1], corners[i]});
            else
                tris.insert(tris.end(), {corners[i - 1], corners[i - 2], corners[i]});
        }
    } else if (prim.mode == TINYGLTF_MODE_TRIANGLE_FAN) {
        for (size_t i = 2; i < corners.size(); ++i)
            tris.insert(tris.end(), {corners[0], corners[i - 1], corners[i]});
    } else {
        if (corners.size() % 3 != 0)
            Error(pointer + (prim.indices >= 0 ? "/indices" : "/attributes/POSITION"),
                  fmt::format("{} corners is not a whole number of triangles; the last {} are left out",
                              corners.size(), corners.size() % 3));
        tris.assign(corners.begin(), corners.end() - std::ptrdiff_t(corners.size() % 3));
    }
    if (tris.empty()) {
        Error(pointer, "no triangles; left out");
        return false;
    }

    ReadFloats(pos, m_positions);
    if (hasNormals) ReadFloats(nrm, m_normals);
    if (channels[2].present) ReadFloats(uv, m_uvs);
    if (hasTangents) ReadFloats(tng, m_tangents);
    if (hasColors) m_colors.Read(col, m_vertexColors);
    auto vertexAt = [&](size_t i) {
        Vertex v;
        const float* p = &m_positions[3 * i];
        v.position = Mirror({p[0], p[1], p[2]});
        if (hasNormals) {
            const float* q = &m_normals[3 * i];
            glm::vec3 n = Mirror({q[0], q[1], q[2]});
            if (glm::dot(n, n) > 1e-20f) v.normal = glm::normalize(n);
        }
        if (channels[2].present) v.uv = {m_uvs[2 * i], 1.0f - m_uvs[2 * i + 1]};
        if (hasTangents) {
            const float* q = &m_tangents[4 * i];
            const glm::vec3 t = Mirror({q[0], q[1], q[2]});
            const float w = q[3] < 0.0f ? 1.0f : -1.0f;
            if (glm::dot(t, t) > 1e-20f) v.tangent = glm::vec4(glm::normalize(t), w);
        }
        if (hasColors) v.color = m_vertexColors[i];
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(v.position[c])) v.position[c] = 0.0f;
        return v;
    };

    const size_t firstVertex = vertices.size(), firstIndex = indices.size();
    if (hasNormals) {
        vertices.resize(firstVertex + count);
        for (size_t i = 0; i < count; ++i) vertices[firstVertex + i] = vertexAt(i);
        // The mirror turns the file's counter-clockwise fronts clockwise-from-inside: reverse each triangle.
        const size_t whole = tris.size() / 3 * 3;
        indices.resize(firstIndex + whole);
        std::uint32_t* out = indices.data() + firstIndex;
        const auto base = std::uint32_t(firstVertex);
        for (size_t i = 0; i < whole; i += 3) {
            out[i] = base + tris[i];
            out[i + 1] = base + tris[i + 2];
            out[i + 2] = base + tris[i + 1];
        }
    } else {
        // Flat normals: every triangle gets corners of its own.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            Vertex a = vertexAt(tris[i]), b = vertexAt(tris[i + 2]), c = vertexAt(tris[i + 1]);
            const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            const glm::vec3 flat = glm::dot(n, n) > 1e-24f ? glm::normalize(n) : glm::vec3(0.0f, 1.0f, 0.0f);
            a.normal = b.normal = c.normal = flat;
            const std::uint32_t base = std::uint32_t(vertices.size());
            vertices.insert(vertices.end(), {a, b, c});
            indices.insert(indices.end(), {base, base + 1, base + 2});
        }
    }
    if (wantTangents && !hasTangents && channels[2].present)
        ComputeTangents(vertices, firstVertex, indices, firstIndex);
    return true;
}

std::shared_ptr<Mesh> Reader::ReadMesh(int index) {
    const gl::Mesh& src = m_m.meshes[size_t(index)];
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subs;
    // Room for every primitive at once (as the file claims; checked when each is read), so the arrays
    // grow once, not once per primitive.
    size_t vertexRoom = 0, indexRoom = 0;
    for (const gl::Primitive& prim : src.primitives) {
        const auto claimed = [&](int accessor) {
            return accessor >= 0 && size_t(accessor) < m_m.accessors.size()
                       ? m_m.accessors[size_t(accessor)].count
                       : size_t(0);
        };
        const auto pos = prim.attributes.find("POSITION");
        const size_t count = pos == prim.attributes.end() ? 0 : claimed(pos->second);
        const size_t corners = prim.indices >= 0 ? claimed(prim.indices) : count;
        const bool smooth = prim.attributes.count("NORMAL") != 0;
        vertexRoom += smooth ? count : corners;
        indexRoom += corners;
    }
    vertices.reserve(std::min(vertexRoom, kMaxReserve));
    indices.reserve(std::min(indexRoom, kMaxReserve));
    for (size_t p = 0; p < src.primitives.size(); ++p) {
        const gl::Primitive& prim = src.primitives[p];
        const std::string pointer = fmt::format("/meshes/{}/primitives/{}", index, p);
        auto material = GetMaterial(prim.material);
        const size_t firstIndex = indices.size();
        if (!ReadPrimitive(prim, pointer, vertices, indices, material->normalTexture != nullptr)) continue;
        SubMesh sub;
        sub.firstIndex = std::uint32_t(firstIndex);
        sub.indexCount = std::uint32_t(indices.size() - firstIndex);
        sub.name = material->name;
        sub.material = material;
        subs.push_back(std::move(sub));
    }
    auto mesh = std::make_shared<Mesh>(
        fmt::format("{}#{}", m_path, src.name.empty() ? fmt::format("mesh{}", index) : src.name));
    if (!indices.empty()) mesh->SetData(std::move(vertices), std::move(indices), std::move(subs));
    return mesh;
}

void Reader::ReadNodes(Model& model) {
    model.nodes.resize(m_m.nodes.size());
    for (size_t i = 0; i < m_m.nodes.size(); ++i) {
        const gl::Node& src = m_m.nodes[i];
        ModelNode& n = model.nodes[i];
        n.name = src.name.empty() ? fmt::format("node{}", i) : src.name;
        const std::string where = fmt::format("/nodes/{}", i);
        if (src.mesh >= 0) {
            if (size_t(src.mesh) < m_m.meshes.size())
                n.mesh = src.mesh;
            else
                Error(where + "/mesh",
                      fmt::format("expected a mesh index below {}, got {}", m_m.meshes.size(), src.mesh));
        }
        if (src.matrix.size() == 16) {
            glm::mat4 m;
            for (int k = 0; k < 16; ++k) glm::value_ptr(m)[k] = float(src.matrix[size_t(k)]);
            n.local = kMirror * m * kMirror;
            glm::vec3 skew;
            glm::vec4 perspective;
            if (!glm::decompose(n.local, n.scale, n.rotation, n.position, skew, perspective)) {
                Error(where + "/matrix", "expected an invertible transform; the node is left at the origin");
                n.local = glm::mat4(1.0f);
                n.scale = glm::vec3(1.0f);
                n.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
                n.position = glm::vec3(0.0f);
            }
        } else {
            if (src.translation.size() == 3)
                n.position =
                    Mirror({float(src.translation[0]), float(src.translation[1]), float(src.translation[2])});
            if (src.rotation.size() == 4) {
                // Conjugating a rotation by the z mirror: axis (x, y, -z), angle negated.
                glm::quat q(float(src.rotation[3]), -float(src.rotation[0]), -float(src.rotation[1]),
                            float(src.rotation[2]));
                const float len = glm::length(q);
                n.rotation = len > 1e-12f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            }
            if (src.scale.size() == 3)
                n.scale = {float(src.scale[0]), float(src.scale[1]), float(src.scale[2])};
            n.local = glm::translate(glm::mat4(1.0f), n.position) * glm::mat4_cast(n.rotation) *
                      glm::scale(glm::mat4(1.0f), n.scale);
        }
    }
    for (size_t i = 0; i < m_m.nodes.size(); ++i) {
        const auto& children = m_m.nodes[i].children;
        for (size_t c = 0; c < children.size(); ++c) {
            const int child = children[c];
            const std::string where = fmt::format("/nodes/{}/children/{}", i, c);
            if (child < 0 || size_t(child) >= m_m.nodes.size()) {
                Error(where, fmt::format("expected a node index below {}, got {}", m_m.nodes.size(), child));
                continue;
            }
            // A node has one parent, and no node is its own ancestor.
            bool loop = false;
            for (int a = int(i); a >= 0 && !loop; a = model.nodes[size_t(a)].parent) loop = a == child;
            if (model.nodes[size_t(child)].parent >= 0 || loop) {
                Error(where,
                      fmt::format("node {} already has a parent or would contain itself; left out here",
                                  child));
                continue;
            }
            model.nodes[size_t(child)].parent = int(i);
            model.nodes[i].children.push_back(child);
        }
    }
    std::vector<int> sceneRoots;
    const int scene = m_m.defaultScene >= 0 ? m_m.defaultScene : (m_m.scenes.empty() ? -1 : 0);
    if (scene >= 0 && size_t(scene) < m_m.scenes.size()) {
        for (int r : m_m.scenes[size_t(scene)].nodes) {
            if (r >= 0 && size_t(r) < model.nodes.size() && model.nodes[size_t(r)].parent < 0 &&
                std::find(sceneRoots.begin(), sceneRoots.end(), r) == sceneRoots.end())
                sceneRoots.push_back(r);
            else
                Error(fmt::format("/scenes/{}/nodes", scene),
                      fmt::format("node {} is not a root node; left out", r));
        }
    } else {
        if (scene >= 0)
            Error("/scene", fmt::format("expected a scene index below {}, got {}", m_m.scenes.size(), scene));
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (model.nodes[i].parent < 0) sceneRoots.push_back(int(i));
    }
    model.roots = std::move(sceneRoots);
}

void Reader::Flatten(Model& model) {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subs;
    auto visit = [&](auto& self, int index, const glm::mat4& parent) -> void {
        const ModelNode& n = model.nodes[size_t(index)];
        const glm::mat4 world = parent * n.local;
        if (n.mesh >= 0 && !model.meshes[size_t(n.mesh)]->Empty()) {
            const Mesh& mesh = *model.meshes[size_t(n.mesh)];
            const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(world));
            const glm::mat3 linear(world);
            const bool flips = glm::determinant(linear) < 0.0f;
            const std::uint32_t base = std::uint32_t(vertices.size());
            if (world == glm::mat4(1.0f)) {
                // A node at the model's origin (a whole yard exported as one object): the products by the
                // identity are left out; normals and tangents are made unit as below.
                for (Vertex v : mesh.Vertices()) {
                    if (glm::dot(v.normal, v.normal) > 1e-20f) v.normal = glm::normalize(v.normal);
                    if (v.tangent != glm::vec4(0.0f)) {
                        const glm::vec3 t(v.tangent);
                        v.tangent = glm::dot(t, t) > 1e-20f ? glm::vec4(glm::normalize(t), v.tangent.w)
                                                            : glm::vec4(0.0f);
                    }
                    vertices.push_back(v);
                }
            } else {
                for (Vertex v : mesh.Vertices()) {
                    v.position = glm::vec3(world * glm::vec4(v.position, 1.0f));
                    const glm::vec3 nn = normalMatrix * v.normal;
                    if (glm::dot(nn, nn) > 1e-20f) v.normal = glm::normalize(nn);
                    if (v.tangent != glm::vec4(0.0f)) {
                        const glm::vec3 t = linear * glm::vec3(v.tangent);
                        v.tangent = glm::dot(t, t) > 1e-20f
                                        ? glm::vec4(glm::normalize(t), flips ? -v.tangent.w : v.tangent.w)
                                        : glm::vec4(0.0f);
                    }
                    vertices.push_back(v);
                }
            }
            const auto src = mesh.Indices();
            for (const SubMesh& s : mesh.SubMeshes()) {
                SubMesh out = s;
                out.firstIndex = std::uint32_t(indices.size());
                for (std::uint32_t i = 0; i + 2 < s.indexCount; i += 3) {
                    const std::uint32_t a = src[s.firstIndex + i], b = src[s.firstIndex + i + 1],
                                        c = src[s.firstIndex + i + 2];
                    if (flips)
                        indices.insert(indices.end(), {base + a, base + c,
                                                       base + b});  // a mirroring node keeps fronts front
                    else
                        indices.insert(indices.end(), {base + a, base + b, base + c});
                }
                subs.push_back(std::move(out));
            }
        }
        for (int c : n.children) self(self, c, world);
    };
    size_t vertexRoom = 0, indexRoom = 0;
    for (const ModelNode& n : model.nodes) {
        if (n.mesh < 0) continue;
        vertexRoom += model.meshes[size_t(n.mesh)]->Vertices().size();
        indexRoom += model.meshes[size_t(n.mesh)]->Indices().size();
    }
    vertices.reserve(vertexRoom);
    indices.reserve(indexRoom);
    for (int r : model.roots) visit(visit, r, glm::mat4(1.0f));
    model.whole = std::make_shared<Mesh>(m_path);
    if (!indices.empty()) model.whole->SetData(std::move(vertices), std::move(indices), std::move(subs));
}

std::shared_ptr<Model> Reader::Run() {
    auto model = std::make_shared<Model>();
    model->path = m_path;
    model->meshes.resize(m_m.meshes.size());
    for (size_t i = 0; i < m_m.meshes.size(); ++i) model->meshes[i] = ReadMesh(int(i));
    ReadNodes(*model);
    // A mesh is named by the path that finds it again ("file#node" of the first node drawing it), so a
    // renderer given the mesh in code can be copied and resolved from its name.
    for (int i = int(model->nodes.size()) - 1; i >= 0; --i)
        if (const int mesh = model->nodes[size_t(i)].mesh; mesh >= 0)
            model->meshes[size_t(mesh)]->SetName(m_path + "#" + model->nodes[size_t(i)].name);
    Flatten(*model);
    for (const std::string& uri : m_files.rejected)
        Error("",
              fmt::format("'{}' is not a plain relative file inside the content folder (no absolute paths, "
                          "'..' or URIs other than data:); not read",
                          uri));
    return model;
}

std::string FirstLine(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    for (char& c : s)
        if (c == '\n') c = ';';
    return s;
}

bool EndsWithGlb(const std::string& path) {
    return path.size() >= 4 &&
           (path.compare(path.size() - 4, 4, ".glb") == 0 || path.compare(path.size() - 4, 4, ".GLB") == 0);
}
}  // namespace

std::shared_ptr<Model> GltfLoader::Load(const std::string& contentPath, std::vector<std::string>& errors) {
    const auto full = Content::Resolve(contentPath);
    if (!full) {
        errors.push_back(contentPath + ": expected a path inside the content folder");
        return nullptr;
    }
    std::string bytes, why;
    if (!ContentFile::Read(*full, ContentFile::kMaxMeshBytes, bytes, why)) {
        errors.push_back(contentPath + ": the model file " + why +
                         " (expected a .glb or .gltf inside the content folder)");
        return nullptr;
    }

    FileAccess files;
    files.dir = std::filesystem::path(contentPath).parent_path().lexically_normal().string();
    if (files.dir == ".") files.dir.clear();
    DecodedImages images;
    gl::TinyGLTF loader;
    loader.SetFsCallbacks(
        {&gltf::FileExists, &gltf::ExpandFilePath, &gltf::ReadWholeFile, &gltf::WriteWholeFile, &files});
    loader.SetImageLoader(&gltf::DecodeImage, &images);
    gl::Model m;
    std::string err, warn;
    bool ok = false;
    try {
        if (EndsWithGlb(contentPath))
            ok = loader.LoadBinaryFromMemory(&m, &err, &warn,
                                             reinterpret_cast<const unsigned char*>(bytes.data()),
                                             unsigned(bytes.size()), "");
        else
            ok = loader.LoadASCIIFromString(&m, &err, &warn, bytes.data(), unsigned(bytes.size()), "");
    } catch (const std::exception& e) {
        err = e.what();
        ok = false;
    }
    if (!ok) {
        std::string why = FirstLine(err.empty() ? warn : err);
        for (const std::string& uri : files.rejected)
            why += fmt::format("; '{}' is not a plain relative file inside the content folder", uri);
        errors.push_back(fmt::format("{}: not a readable glTF 2.0 file: {}", contentPath, why));
        return nullptr;
    }
    // tinygltf holds its own copy of the buffers: the file's memory can serve the meshes read next.
    std::string().swap(bytes);
    Reader reader(m, contentPath, errors, images, files);
    return reader.Run();
}

std::shared_ptr<Mesh> GltfLoader::FallbackMesh(const std::string& name) {
    Mesh box = MeshFactory::Box();
    std::vector<Vertex> vertices(box.Vertices().begin(), box.Vertices().end());
    std::vector<std::uint32_t> indices(box.Indices().begin(), box.Indices().end());
    static const std::shared_ptr<const Material> magenta = [] {
        auto m = std::make_shared<Material>("missing model");
        m->color = {1.0f, 0.0f, 1.0f, 1.0f};
        m->lit = false;
        return m;
    }();
    SubMesh sub{0, std::uint32_t(indices.size()), "missing model", magenta};
    auto mesh = std::make_shared<Mesh>(name);
    mesh->SetData(std::move(vertices), std::move(indices), {sub});
    return mesh;
}

}  // namespace slipway
