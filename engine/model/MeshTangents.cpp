#include "engine/model/MeshTangents.hpp"

#include <cmath>

namespace slipway {

void ComputeTangents(std::vector<Vertex>& v, size_t firstVertex, const std::vector<std::uint32_t>& idx,
                     size_t firstIndex) {
    std::vector<glm::vec3> tan(v.size() - firstVertex, glm::vec3(0.0f)),
        bit(v.size() - firstVertex, glm::vec3(0.0f));
    for (size_t i = firstIndex; i + 2 < idx.size(); i += 3) {
        const size_t a = idx[i] - firstVertex, b = idx[i + 1] - firstVertex, c = idx[i + 2] - firstVertex;
        const Vertex &va = v[firstVertex + a], &vb = v[firstVertex + b], &vc = v[firstVertex + c];
        const glm::vec3 e1 = vb.position - va.position, e2 = vc.position - va.position;
        const glm::vec2 d1 = vb.uv - va.uv, d2 = vc.uv - va.uv;
        const float det = d1.x * d2.y - d2.x * d1.y;
        if (std::abs(det) < 1e-12f) continue;
        const float r = 1.0f / det;
        const glm::vec3 t = (e1 * d2.y - e2 * d1.y) * r;
        const glm::vec3 s = (e2 * d1.x - e1 * d2.x) * r;
        for (size_t k : {a, b, c}) {
            tan[k] += t;
            bit[k] += s;
        }
    }
    for (size_t k = 0; k < tan.size(); ++k) {
        Vertex& x = v[firstVertex + k];
        const glm::vec3 t = tan[k] - x.normal * glm::dot(x.normal, tan[k]);
        if (glm::dot(t, t) < 1e-20f) continue;  // no usable texture direction: left without a tangent
        const glm::vec3 tn = glm::normalize(t);
        const float w = glm::dot(glm::cross(tn, x.normal), bit[k]) < 0.0f ? -1.0f : 1.0f;
        x.tangent = glm::vec4(tn, w);
    }
}

}  // namespace slipway
