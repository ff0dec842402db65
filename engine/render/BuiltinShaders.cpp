/*
 * Holds the GLSL for three vertex and fragment pairs: lit or unlit meshes, pre-colored vertices,
 * and depth alone. The vertex stages fix the attribute locations that vertex buffers must follow,
 * and the names shared between a pair's outputs and inputs have to match for the program to link.
 * The depth pair supplies the map that the standard pair samples through u_shadowMap, so the two
 * must agree on where a vertex lands.
 */
#include "engine/render/BuiltinShaders.hpp"

namespace slipway {

// Locations 0, 1 and 2 are position, normal and texture coordinate. With u_textureTransform (2, 2,
// 0.5, 0), a_uv (0.25, 1) becomes (1, 2).
const char* const BuiltinShaders::StandardVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform mat4 u_shadowMatrix;
uniform float u_shadowNormalBias;
uniform vec4 u_textureTransform;  // scale in xy, offset in zw
out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadowPosition;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv * u_textureTransform.xy + u_textureTransform.zw;
    // Pushing the lookup point out along the normal keeps lit faces from shadowing themselves.
    v_shadowPosition = u_shadowMatrix * vec4(world.xyz + normalize(v_normal) * u_shadowNormalBias, 1.0);
    gl_Position = u_viewProjection * world;
}
)";

// The cut-out test runs before the unlit exit, so it applies to unlit meshes too. Lit returns 1
// for points outside the shadow map, which leaves them fully lit; a half-shadowed result of 0.5 at
// strength 0.6 becomes 0.7. Back faces flip their normal so both sides are lit correctly. A point
// light fades with the square of 1 - d²/range²: at half its range that is 0.75 squared, about
// 0.56. The light arrays hold 8 entries, matching kMaxPointLights; change both together and keep
// u_pointCount within them.
const char* const BuiltinShaders::StandardFragment = R"(#version 330 core
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadowPosition;
uniform sampler2D u_mainTexture;
uniform sampler2DShadow u_shadowMap;
uniform vec4 u_color;
uniform float u_alphaCutoff;  // below zero: no cut-out
uniform int u_lit;
uniform vec3 u_ambient;
uniform int u_directionalOn;
uniform vec3 u_toLight;
uniform vec3 u_directionalColor;
uniform int u_shadowOn;
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;
uniform int u_pointCount;
uniform int u_pointMask;
uniform vec4 u_pointPositionRange[8];
uniform vec3 u_pointColor[8];
out vec4 o_color;

float Lit() {
    vec3 p = v_shadowPosition.xyz / v_shadowPosition.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
#if SHADOW_TAPS == 0
    return 1.0;
#elif SHADOW_TAPS == 1
    return texture(u_shadowMap, p);
#elif SHADOW_TAPS == 4
    vec2 h = 0.5 * u_shadowTexel;
    return 0.25 * (texture(u_shadowMap, vec3(p.xy + vec2(-h.x, -h.y), p.z)) +
                   texture(u_shadowMap, vec3(p.xy + vec2(h.x, -h.y), p.z)) +
                   texture(u_shadowMap, vec3(p.xy + vec2(-h.x, h.y), p.z)) +
                   texture(u_shadowMap, vec3(p.xy + vec2(h.x, h.y), p.z)));
#else
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(u_shadowMap, vec3(p.xy + vec2(x, y) * u_shadowTexel, p.z));
    return sum / 9.0;
#endif
}

void main() {
    vec4 albedo = texture(u_mainTexture, v_uv) * u_color;
    if (albedo.a < u_alphaCutoff) discard;
    if (u_lit == 0) {
        o_color = albedo;
        return;
    }
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = u_ambient;
    if (u_directionalOn != 0) {
        float nl = max(dot(n, u_toLight), 0.0);
        float visible = (u_shadowOn != 0 && nl > 0.0) ? mix(1.0, Lit(), u_shadowStrength) : 1.0;
        light += u_directionalColor * nl * visible;
    }
    for (int i = 0; i < u_pointCount; ++i) {
        if ((u_pointMask & (1 << i)) == 0) continue;
        vec3 d = u_pointPositionRange[i].xyz - v_worldPosition;
        float range = u_pointPositionRange[i].w;
        float fade = clamp(1.0 - dot(d, d) / (range * range), 0.0, 1.0);
        light += u_pointColor[i] * max(dot(n, normalize(d)), 0.0) * fade * fade;
    }
    o_color = vec4(albedo.rgb * light, albedo.a);
}
)";

// There is no model matrix, so positions must already be in world space. Locations 1 and 2 hold
// texture coordinate and color here, unlike in StandardVertex, so buffers for the two are not
// interchangeable.
const char* const BuiltinShaders::ColorVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

const char* const BuiltinShaders::ColorFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTexture;
out vec4 o_color;
void main() {
    o_color = texture(u_mainTexture, v_uv) * v_color;
}
)";

// Reads only location 0, the position slot of StandardVertex as well, so the same mesh buffers can
// feed both passes.
const char* const BuiltinShaders::DepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
void main() {
    gl_Position = u_viewProjection * u_model * vec4(a_position, 1.0);
}
)";

// The body is empty because the depth value is written without any shader output.
const char* const BuiltinShaders::DepthFragment = R"(#version 330 core
void main() {}
)";

}  // namespace slipway
