#include "engine/render/BuiltinShaders.hpp"

namespace slipway {

// Shared by the lit meshes and the sky: tone map, the sRGB curves, the sky's gradient and the fog, so a
// fogged mesh at the horizon takes exactly the sky's colour there.
const char* const BuiltinShaders::Common = R"(
uniform float u_exposure;
uniform vec3 u_cameraPosition;
uniform vec3 u_zenithColor;   // linear radiance
uniform vec3 u_horizonColor;
uniform vec4 u_fog;           // density, height falloff, base height
// Narkowicz's fit of the ACES filmic curve: a soft shoulder for the sun and lamps, a gentle toe. Applied
// to each channel alone it bleaches saturated colours as they brighten (safety yellow turns lemon), so
// most of the curve is applied to the brightest channel with the hue kept, and a third per channel,
// which still lets the sun and hot lamps burn towards white.
vec3 Filmic(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }
vec3 ToneMap(vec3 x) {
    x *= u_exposure;
    float peak = max(max(x.r, x.g), max(x.b, 1e-5));
    vec3 kept = x * (Filmic(vec3(peak)).r / peak);
    return mix(kept, Filmic(x), 0.35);
}
// sRGB curves as polynomials and square roots: within half a percent, much cheaper than pow on a CPU
// rasteriser.
vec3 EncodeSrgb(vec3 c) {
    vec3 s1 = sqrt(c);
    vec3 s2 = sqrt(s1);
    vec3 s3 = sqrt(s2);
    return clamp(0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3, 0.0, 1.0);
}
vec3 DecodeSrgb(vec3 c) { return c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878); }
vec3 SkyGradient(vec3 d) {
    float t = 1.0 - max(d.y, 0.0);
    t *= t;
    return mix(u_zenithColor, u_horizonColor, t * t);
}
float FogAmount(vec3 p) {
    float dist = length(p - u_cameraPosition);
    float h = 0.5 * (p.y + u_cameraPosition.y) - u_fog.z;
    return 1.0 - exp(-u_fog.x * exp(-u_fog.y * max(h, 0.0)) * dist);
}
)";

const char* const BuiltinShaders::StandardVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_tangent;
layout(location = 4) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform mat4 u_shadowMatrix;
uniform float u_shadowNormalBias;
uniform vec4 u_textureTransform;  // scale in xy, offset in zw
out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_color;
#if SHADOW_TAPS > 0
out vec4 v_shadowPosition;
#endif
#ifdef NORMAL_MAP
out vec4 v_tangent;
#endif
#ifdef WATER
out vec4 v_waveUv;
out vec2 v_edgeUv;
#endif
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPosition = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv * u_textureTransform.xy + u_textureTransform.zw;
    vec3 c = a_color.rgb;
    v_color = c * (c * (c * 0.305306011 + 0.682171111) + 0.012522878);
#if SHADOW_TAPS > 0
    // Pushing the lookup point out along the normal keeps lit faces from shadowing themselves.
    v_shadowPosition = u_shadowMatrix * vec4(world.xyz + normalize(v_normal) * u_shadowNormalBias, 1.0);
#endif
#ifdef NORMAL_MAP
    v_tangent = vec4(mat3(u_model) * a_tangent.xyz, a_tangent.w);
#endif
#ifdef WATER
    // A second, larger and slower train of waves at an angle to the first, scrolling against it.
    v_waveUv = vec4(v_uv, mat2(0.8, -0.6, 0.6, 0.8) * (a_uv * u_textureTransform.xy * 0.57) -
                              u_textureTransform.zw * 0.6);
    v_edgeUv = a_uv;
#endif
    gl_Position = u_viewProjection * world;
}
)";

const char* const BuiltinShaders::StandardFragment = R"(#version 330 core
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec3 v_color;
#if SHADOW_TAPS > 0
in vec4 v_shadowPosition;
#endif
#ifdef NORMAL_MAP
in vec4 v_tangent;
#endif
#ifdef WATER
in vec4 v_waveUv;
in vec2 v_edgeUv;
#endif
uniform sampler2D u_mainTexture;
uniform sampler2DShadow u_shadowMap;
uniform sampler2D u_normalTexture;
uniform sampler2D u_metallicRoughnessTexture;
uniform sampler2D u_occlusionTexture;
uniform sampler2D u_emissiveTexture;
uniform vec4 u_color;      // linear base colour and alpha (as stored when unlit)
uniform vec4 u_surface;    // metallic, roughness, normal scale, occlusion strength
uniform vec3 u_emissive;   // linear, times its strength
uniform float u_alphaCutoff;
uniform vec4 u_textureTransform;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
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
#ifdef SSAO
uniform sampler2D u_ssao;  // screen-space occlusion of this view, at half its size
uniform vec4 u_ssaoRect;   // the view's corner in pixels, one over its size
#endif
out vec4 o_color;

#if SHADOW_TAPS > 0
float Lit() {
    vec3 p = v_shadowPosition.xyz / v_shadowPosition.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0) return 1.0;
#if SHADOW_TAPS == 1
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
#endif

// GGX distribution times the Smith visibility (Hammon's fit of the height-correlated form) and Schlick's
// Fresnel. Lights are given as the irradiance of a face turned to them, so pi is folded in.
vec3 Specular(vec3 n, vec3 v, vec3 l, float nl, float nv, float a, vec3 f0) {
    vec3 h = normalize(l + v);
    float nh = max(dot(n, h), 0.0);
    float a2 = a * a;
    float d = nh * nh * (a2 - 1.0) + 1.0;
    float vis = 0.5 / (nl * (nv * (1.0 - a) + a) + nv * (nl * (1.0 - a) + a) + 1e-5);
    float f = 1.0 - max(dot(v, h), 0.0);
    float f2 = f * f;
    return (f0 + (1.0 - f0) * (f2 * f2 * f)) * (a2 / (d * d) * vis);
}

// The split-sum environment term fitted for mobile renderers: how much of the surroundings a surface
// mirrors, by roughness and view angle.
vec3 EnvironmentBrdf(vec3 f0, float roughness, float nv) {
    const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
    const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
    vec4 r = roughness * c0 + c1;
    float a004 = min(r.x * r.x, exp2(-9.28 * nv)) * r.x + r.y;
    vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
    return f0 * ab.x + ab.y;
}

void main() {
#ifdef MAIN_TEXTURE
    vec4 texel = texture(u_mainTexture, v_uv);
#else
    const vec4 texel = vec4(1.0);
#endif
#ifdef UNLIT
    o_color = texel * u_color;
#ifdef CUTOUT
    if (o_color.a < u_alphaCutoff) discard;
#endif
#else
    vec4 base = vec4(DecodeSrgb(texel.rgb) * v_color, texel.a) * u_color;
#ifdef CUTOUT
    if (base.a < u_alphaCutoff) discard;
#endif
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float metallic = u_surface.x;
    float roughness = u_surface.y;
#ifdef METALLIC_ROUGHNESS_MAP
    vec3 mr = texture(u_metallicRoughnessTexture, v_uv).rgb;
    roughness *= mr.g;
    metallic *= mr.b;
#endif
    float ao = 1.0;
#ifdef OCCLUSION_MAP
#if defined(OCCLUSION_IN_MR) && defined(METALLIC_ROUGHNESS_MAP)
    ao = mix(1.0, mr.r, u_surface.w);
#else
    ao = mix(1.0, texture(u_occlusionTexture, v_uv).r, u_surface.w);
#endif
#endif
#ifdef SSAO
    // The sky's light only: the sun's shading and shadows keep their own shape.
    ao *= texture(u_ssao, (gl_FragCoord.xy - u_ssaoRect.xy) * u_ssaoRect.zw).r;
#endif
#ifdef WATER
#ifdef NORMAL_MAP
    vec2 w1 = texture(u_normalTexture, v_waveUv.xy).xy * 2.0 - 1.0;
    vec2 w2 = texture(u_normalTexture, v_waveUv.zw).xy * 2.0 - 1.0;
#else
    vec2 p1 = v_waveUv.xy * 6.2831853, p2 = v_waveUv.zw * 6.2831853;
    vec2 w1 = 0.5 * vec2(cos(p1.x + 0.5 * p1.y), cos(1.3 * p1.y - 0.4 * p1.x));
    vec2 w2 = 0.5 * vec2(cos(p2.x - 0.7 * p2.y), cos(1.1 * p2.y + 0.3 * p2.x));
#endif
    vec2 slope = (w1 + w2) * (0.5 * u_surface.z);
    n = normalize(vec3(slope.x, 1.0, slope.y));
#elif defined(NORMAL_MAP)
    // A zero tangent: the mesh had none, so its faces keep their own normal.
    if (dot(v_tangent.xyz, v_tangent.xyz) > 1e-8) {
        vec3 t = normalize(v_tangent.xyz - n * dot(n, v_tangent.xyz));
        vec3 b = cross(t, n) * (v_tangent.w < 0.0 ? -1.0 : 1.0);
        vec3 m = texture(u_normalTexture, v_uv).xyz * 2.0 - 1.0;
        m.xy *= u_surface.z;
        n = normalize(t * m.x + b * m.y + n * max(m.z, 1e-3));
    }
#endif
    vec3 v = normalize(u_cameraPosition - v_worldPosition);
    float nv = max(dot(n, v), 1e-4);
    float rough = clamp(roughness, 0.045, 1.0);
    float a = rough * rough;
    vec3 f0 = mix(vec3(0.04), base.rgb, metallic);
    vec3 diffuse = base.rgb * (1.0 - metallic);

    vec3 direct = vec3(0.0);
    vec3 sunLight = vec3(0.0);
    if (u_directionalOn != 0) {
        float nl = max(dot(n, u_toLight), 0.0);
        if (nl > 0.0) {
            float visible = 1.0;
#if SHADOW_TAPS > 0
            if (u_shadowOn != 0) visible = mix(1.0, Lit(), u_shadowStrength);
#endif
            sunLight = u_directionalColor * visible;
            direct = (diffuse + Specular(n, v, u_toLight, nl, nv, a, f0)) * sunLight * nl;
        }
    }
    for (int i = 0; i < u_pointCount; ++i) {
        if ((u_pointMask & (1 << i)) == 0) continue;
        vec3 d = u_pointPositionRange[i].xyz - v_worldPosition;
        float range = u_pointPositionRange[i].w;
        float fade = clamp(1.0 - dot(d, d) / (range * range), 0.0, 1.0);
        vec3 l = normalize(d);
        float nl = max(dot(n, l), 0.0);
        direct += (diffuse + Specular(n, v, l, nl, nv, a, f0)) * u_pointColor[i] * (nl * fade * fade);
    }

    // Sky above, ground below; the reflection sees the sky's gradient, blurred towards the hemisphere's
    // average as the surface roughens.
    vec3 hemisphere = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
    vec3 r = reflect(-v, n);
    vec3 mirrored = r.y > 0.0 ? SkyGradient(r) : u_groundAmbient;
    vec3 environment = mix(mirrored, hemisphere, rough);
#ifdef WATER
    // The water's body under the light, the sky mirrored by Fresnel over it, the sun's glitter, and
    // foam along the edges broken up by the ripples.
    float fc = 1.0 - nv;
    float fresnel = 0.02 + 0.98 * (fc * fc) * (fc * fc) * fc;
    vec3 rr = vec3(r.x, abs(r.y), r.z);
    // The body takes its hue from the material's colour; the texture only shades it (lighter crests,
    // darker troughs), so a blue ripple picture does not pull a green-blue basin towards slate.
    float shade = 0.45 + 1.1 * dot(texel.rgb, vec3(0.3, 0.5, 0.2));
    vec3 body = u_color.rgb * v_color * shade * (hemisphere + sunLight * max(u_toLight.y, 0.0) * 0.35);
    vec3 color = mix(body, SkyGradient(rr), fresnel);
    if (u_directionalOn != 0) {
        float nl = max(dot(n, u_toLight), 0.0);
        color += Specular(n, v, u_toLight, max(nl, 1e-3), nv, a, vec3(0.02)) * sunLight * nl;
    }
    vec2 e = min(v_edgeUv, 1.0 - v_edgeUv) * u_textureTransform.xy;
    float edge = 1.0 - smoothstep(0.0, 0.22, min(e.x, e.y));
    float foam = edge * smoothstep(0.25, 0.75, dot(texel.rgb, vec3(0.33)) + 0.3 * (w1.x + w2.y));
    color = mix(color, vec3(0.85, 0.9, 0.92) * (hemisphere + sunLight * max(u_toLight.y, 0.0)), foam * 0.85);
#else
    vec3 color = direct + (diffuse * hemisphere + environment * EnvironmentBrdf(f0, rough, nv)) * ao;
#endif
#ifdef EMISSIVE
#ifdef EMISSIVE_MAP
    color += u_emissive * DecodeSrgb(texture(u_emissiveTexture, v_uv).rgb);
#else
    color += u_emissive;
#endif
#endif
#ifdef FOG
    color = mix(color, u_horizonColor, FogAmount(v_worldPosition));
#endif
    o_color = vec4(EncodeSrgb(ToneMap(color)), base.a);
#endif
}
)";

const char* const BuiltinShaders::SkyVertex = R"(#version 330 core
uniform mat4 u_inverseViewProjection;
out vec3 v_ray;
out float gl_ClipDistance[1];
void main() {
    // One triangle covering the view, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = u_inverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = u_inverseViewProjection * vec4(p, -1.0, 1.0);
    v_ray = far.xyz / far.w - near.xyz / near.w;
    // The ray's height is affine across the screen, so clipping at it splits the view exactly at the
    // horizon: each half's pixels run only their half's code (a CPU rasteriser would run both).
#if SKY_PART == 1
    gl_ClipDistance[0] = v_ray.y;
#else
    gl_ClipDistance[0] = -v_ray.y;
#endif
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const BuiltinShaders::SkyFragment = R"(#version 330 core
in vec3 v_ray;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec2 u_sunDisc;     // cosines of the disc's radius and of its soft rim
uniform vec4 u_clouds;      // cover, drift x, drift z
uniform vec3 u_cloudColor;
uniform vec4 u_sea;         // on, level
uniform vec3 u_seaColor;
uniform vec3 u_hillColor;
uniform vec3 u_townColor;
uniform vec4 u_backdrop;    // hills on, town on, town azimuth and half width (radians)
uniform float u_time;
out vec4 o_color;

float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float Noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0)), u.x), u.y);
}
// Heights above the horizon as the sine of the elevation.
float Hills(float az) {
    return 0.016 + 0.009 * sin(az * 3.0 + 1.3) + 0.006 * sin(az * 7.0 + 0.4) + 0.0025 * sin(az * 19.0 + 2.1) +
           0.001 * sin(az * 47.0);
}
float Town(float az) {
    float rel = mod(az - u_backdrop.z + 3.14159265, 6.2831853) - 3.14159265;
    if (abs(rel) > u_backdrop.w) return -1.0;
    float cell = floor(rel * 90.0);
    float h = 0.006 + 0.010 * Hash(vec2(cell, 3.7));
    if (Hash(vec2(cell, 9.1)) > 0.93) h += 0.014;  // a tower or a crane now and then
    return h * smoothstep(u_backdrop.w, u_backdrop.w * 0.5, abs(rel));
}

void main() {
    vec3 d = normalize(v_ray);
    float e = d.y;
#if SKY_PART == 1
    vec3 col = SkyGradient(d);
    float cs = dot(d, u_toSun);
    float sc = max(cs, 0.0);
    // Powers by squaring: pow costs a logarithm and an exponential per pixel on a CPU rasteriser.
    float s2 = sc * sc, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    float s64 = (s16 * s16) * (s16 * s16);
    float s256 = (s64 * s64) * (s64 * s64);
    col += u_sunColor * (0.10 * s8 * s4 + 0.45 * s256);
    col += u_sunColor * (40.0 * smoothstep(u_sunDisc.y, u_sunDisc.x, cs));
    {
        // Clouds on a layer above: far ones crowd towards the horizon and fade into its haze.
        vec2 p = d.xz / (e + 0.06) * 0.8 + u_clouds.yz;
        float n = Noise(p) * 0.55 + Noise(p * 2.3 + 7.3) * 0.3 + Noise(p * 5.1 + 1.7) * 0.15;
        float c = smoothstep(1.0 - u_clouds.x, 1.0 - u_clouds.x + 0.3, n) * smoothstep(0.0, 0.2, e);
        vec3 cloud = u_cloudColor * (1.05 - 0.4 * smoothstep(0.55, 1.0, n)) + u_sunColor * (0.6 * s8);
        col = mix(col, cloud, c * 0.92);
    }
    float az = atan(d.x, d.z);
    float town = u_backdrop.y > 0.0 ? Town(az) : -1.0;
    float hill = u_backdrop.x > 0.0 ? Hills(az) : -1.0;
    if (e < town) {
        col = mix(u_townColor, u_horizonColor, 0.45 + 0.3 * smoothstep(0.0, 0.03, e));
    } else if (e < hill) {
        col = mix(u_hillColor, u_horizonColor, 0.35 + 0.45 * (1.0 - e / max(hill, 1e-3)) * 0.5);
    }
#else
    vec3 col;
    {
        float height = u_cameraPosition.y - u_sea.y;
        if (u_sea.x > 0.0 && height > 0.0) {
            float t = height / max(-e, 1e-4);
            vec3 p = u_cameraPosition + d * t;
            vec2 q = p.xz * 0.12 + vec2(u_time * 0.05, u_time * 0.03);
            vec2 slope = vec2(Noise(q) - 0.5, Noise(q.yx * 1.7 + 3.1) - 0.5) * 0.08;
            vec3 n = normalize(vec3(slope.x, 1.0, slope.y));
            vec3 r = reflect(d, n);
            float fc = 1.0 - max(dot(-d, n), 0.0);
            float fresnel = 0.02 + 0.98 * (fc * fc) * (fc * fc) * fc;
            vec3 sea = mix(u_seaColor, SkyGradient(vec3(r.x, abs(r.y), r.z)), fresnel);
            float g = max(dot(r, u_toSun), 0.0);
            g *= g;
            g *= g;
            g *= g;
            g *= g;
            g *= g;
            g *= g;
            g *= g;
            g *= g;  // to the 256th
            sea += u_sunColor * (2.0 * g);
            col = mix(sea, u_horizonColor, FogAmount(p));
        } else {
            col = u_horizonColor;
        }
    }
#endif
    o_color = vec4(EncodeSrgb(ToneMap(col)), 1.0);
}
)";

const char* const BuiltinShaders::PostVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const BuiltinShaders::PostFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_bloom;
uniform vec2 u_texel;  // one texel of the scene buffer
uniform float u_bloomStrength;
out vec4 o_color;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
#if FXAA
    // FXAA in its small form: the four diagonal neighbours give the edge's direction, and two or four
    // samples along it smooth the stair steps.
    vec3 nw = texture(u_scene, v_uv + vec2(-1.0, -1.0) * u_texel).rgb;
    vec3 ne = texture(u_scene, v_uv + vec2(1.0, -1.0) * u_texel).rgb;
    vec3 sw = texture(u_scene, v_uv + vec2(-1.0, 1.0) * u_texel).rgb;
    vec3 se = texture(u_scene, v_uv + vec2(1.0, 1.0) * u_texel).rgb;
    vec3 m = texture(u_scene, v_uv).rgb;
    float lnw = Luma(nw), lne = Luma(ne), lsw = Luma(sw), lse = Luma(se), lm = Luma(m);
    float lmin = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float lmax = max(lm, max(max(lnw, lne), max(lsw, lse)));
    vec3 c = m;
    // Flat parts (most of the frame) keep their pixel and skip the lookups along the edge.
    if (lmax - lmin > max(0.0625, lmax * 0.125)) {
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * (0.25 / 8.0), 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * u_texel;
    vec3 a = 0.5 * (texture(u_scene, v_uv - dir * (1.0 / 6.0)).rgb + texture(u_scene, v_uv + dir * (1.0 / 6.0)).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(u_scene, v_uv - dir * 0.5).rgb + texture(u_scene, v_uv + dir * 0.5).rgb);
    float lb = Luma(b);
    c = (lb < lmin || lb > lmax) ? a : b;
    }
#else
    vec3 c = texture(u_scene, v_uv).rgb;
#endif
#if BLOOM
    vec3 glow = texture(u_bloom, v_uv).rgb * u_bloomStrength;
    c = 1.0 - (1.0 - c) * (1.0 - min(glow, 1.0));  // screen: lifts towards white without clipping
#endif
    o_color = vec4(c, 1.0);
}
)";

const char* const BuiltinShaders::BloomBrightFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_texel;  // one texel of the source
uniform float u_threshold;
out vec4 o_color;
void main() {
    // Four bilinear taps cover a 4x4 block of the source.
    vec3 c = 0.25 * (texture(u_source, v_uv + vec2(-1.0, -1.0) * u_texel).rgb +
                     texture(u_source, v_uv + vec2(1.0, -1.0) * u_texel).rgb +
                     texture(u_source, v_uv + vec2(-1.0, 1.0) * u_texel).rgb +
                     texture(u_source, v_uv + vec2(1.0, 1.0) * u_texel).rgb);
    // The frame holds tone-mapped colours, so what burns is what the curve has pushed near its top.
    float l = max(c.r, max(c.g, c.b));
    float k = max(l - u_threshold, 0.0) / (1.0 - u_threshold);
    o_color = vec4(c * (k * k), 1.0);
}
)";

const char* const BuiltinShaders::BloomBlurFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_step;  // one texel along the blur's direction
out vec4 o_color;
void main() {
    // A 9-tap Gaussian in five bilinear lookups.
    vec3 c = texture(u_source, v_uv).rgb * 0.2270270270;
    c += (texture(u_source, v_uv + u_step * 1.3846153846).rgb + texture(u_source, v_uv - u_step * 1.3846153846).rgb) * 0.3162162162;
    c += (texture(u_source, v_uv + u_step * 3.2307692308).rgb + texture(u_source, v_uv - u_step * 3.2307692308).rgb) * 0.0702702703;
    o_color = vec4(c, 1.0);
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
