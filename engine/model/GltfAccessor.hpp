#pragma once
// Private to engine/model: glTF accessors read whole, by component type and stride, into plain arrays.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>

namespace slipway::gltf {

// One accessor's elements as they lie in their buffer, after the reader checked that the buffer holds them.
struct Accessor {
    const unsigned char* data = nullptr;  // null: every element is zero (an accessor without a buffer view)
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

// Every element's components as floats, `components` per element; normalized integers map to 0..1 (or
// -1..1 when signed) as glTF defines them.
void ReadFloats(const Accessor& a, std::vector<float>& out);
// A SCALAR integer accessor widened to 32 bits.
void ReadIndices(const Accessor& a, std::vector<std::uint32_t>& out);
// The component type as the error messages name it ("unsigned shorts").
const char* ComponentTypeName(int componentType);
// Linear light to the sRGB curve, clamped to 0..1.
float LinearToSrgb(float c);

// Vertex colours as sRGB bytes. Normalized integer colours go through a table by their stored value, so the
// power curve runs once per distinct value rather than three times per vertex; the bytes are the same.
class ColorReader {
public:
    void Read(const Accessor& a, std::vector<glm::u8vec4>& out);

private:
    std::vector<std::int16_t> m_byteTable, m_shortTable;  // stored value -> sRGB byte, -1 not yet worked out
    std::vector<float> m_floats;
};

}  // namespace slipway::gltf
