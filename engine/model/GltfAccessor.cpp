#include "engine/model/GltfAccessor.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

namespace slipway::gltf {

float LinearToSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

namespace {

// Whole accessors are read at once, by component type and stride, into plain arrays (a packed float
// accessor is a single copy): per-element reads through a switch were most of a model's load time.
template <typename T, typename Convert>
void ConvertEach(const Accessor& a, float* out, Convert convert) {
    const size_t n = size_t(a.components);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = a.data + i * a.stride;
        for (size_t c = 0; c < n; ++c) {
            T v;
            std::memcpy(&v, p + c * sizeof(T), sizeof(T));
            out[i * n + c] = convert(v);
        }
    }
}

std::uint8_t SrgbByte(float linear) {
    return std::uint8_t(std::lround(LinearToSrgb(linear) * 255.0f));
}

std::uint8_t AlphaByte(float alpha) {
    return std::uint8_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

template <typename T>
void ReadInts(const Accessor& a, float max, std::vector<std::int16_t>& table, bool four,
              std::vector<glm::u8vec4>& out) {
    if (table.empty()) table.assign(size_t(std::numeric_limits<T>::max()) + 1, -1);
    auto srgb = [&](T v) {
        std::int16_t& e = table[v];
        if (e < 0) e = SrgbByte(float(v) / max);
        return std::uint8_t(e);
    };
    for (size_t i = 0; i < a.count; ++i) {
        T c[4];
        std::memcpy(c, a.data + i * a.stride, sizeof(T) * (four ? 4 : 3));
        out[i] = glm::u8vec4(srgb(c[0]), srgb(c[1]), srgb(c[2]), four ? AlphaByte(float(c[3]) / max) : 255);
    }
}

}  // namespace

void ColorReader::Read(const Accessor& a, std::vector<glm::u8vec4>& out) {
    out.resize(a.count);
    const bool four = a.components == 4;
    if (a.data && a.normalized && a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
        ReadInts<std::uint8_t>(a, 255.0f, m_byteTable, four, out);
        return;
    }
    if (a.data && a.normalized && a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        ReadInts<std::uint16_t>(a, 65535.0f, m_shortTable, four, out);
        return;
    }
    ReadFloats(a, m_floats);
    const size_t n = size_t(a.components);
    for (size_t i = 0; i < a.count; ++i) {
        const float* c = &m_floats[i * n];
        out[i] = glm::u8vec4(SrgbByte(c[0]), SrgbByte(c[1]), SrgbByte(c[2]), four ? AlphaByte(c[3]) : 255);
    }
}

void ReadFloats(const Accessor& a, std::vector<float>& out) {
    const size_t n = a.count * size_t(a.components);
    out.resize(n);
    if (!a.data) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    const bool norm = a.normalized;
    switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            if (a.stride == 4 * size_t(a.components)) {
                std::memcpy(out.data(), a.data, n * 4);
            } else {
                for (size_t i = 0; i < a.count; ++i)
                    std::memcpy(&out[i * size_t(a.components)], a.data + i * a.stride,
                                4 * size_t(a.components));
            }
            return;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            ConvertEach<std::uint8_t>(a, out.data(),
                                      [norm](std::uint8_t v) { return norm ? float(v) / 255.0f : float(v); });
            return;
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            ConvertEach<std::int8_t>(a, out.data(), [norm](std::int8_t v) {
                return norm ? std::max(float(v) / 127.0f, -1.0f) : float(v);
            });
            return;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            ConvertEach<std::uint16_t>(
                a, out.data(), [norm](std::uint16_t v) { return norm ? float(v) / 65535.0f : float(v); });
            return;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            ConvertEach<std::int16_t>(a, out.data(), [norm](std::int16_t v) {
                return norm ? std::max(float(v) / 32767.0f, -1.0f) : float(v);
            });
            return;
        default:
            std::fill(out.begin(), out.end(), 0.0f);
    }
}

void ReadIndices(const Accessor& a, std::vector<std::uint32_t>& out) {
    out.resize(a.count);
    if (!a.data) {
        std::fill(out.begin(), out.end(), 0u);
        return;
    }
    auto widen = [&](auto type) {
        using T = decltype(type);
        for (size_t i = 0; i < a.count; ++i) {
            T v;
            std::memcpy(&v, a.data + i * a.stride, sizeof(T));
            out[i] = std::uint32_t(v);
        }
    };
    switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            widen(std::uint8_t{});
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            widen(std::uint16_t{});
            break;
        default:
            widen(std::uint32_t{});
    }
}

const char* ComponentTypeName(int t) {
    switch (t) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return "signed bytes";
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return "unsigned bytes";
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return "signed shorts";
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return "unsigned shorts";
        case TINYGLTF_COMPONENT_TYPE_INT:
            return "signed ints";
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            return "unsigned ints";
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return "floats";
        default:
            return "an unknown component type";
    }
}

}  // namespace slipway::gltf
