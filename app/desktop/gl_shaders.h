#pragma once
// GLSL sources of the GL backend, written once for GLSL 3.30 core and GLSL ES 3.00: each is compiled
// after a version prefix (see glslPrefix), so only features both share are used.
// The surface and sky programs are built in variants: what a material or a sky always does or never
// does (its pattern, lighting, fog, clouds, stars) is a #define the compiler folds away, since a
// software rasteriser runs every side of a branch for every pixel.

namespace app::shaders {

/// The first lines of every shader: version and, on ES, default precision.
inline const char* glslPrefix(bool es) {
    // ES gives a shadow sampler no default precision.
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}

// Value noise shared by the surface and sky programs. One octave is cheap enough to compute per
// pixel and keeps its grain at any distance; the sums of octaves are read from the image
// bakeNoise() made (see noise_texture.h: R four octaves, G three, NOISE_CELLS first-octave cells
// across a repeat), mipmapped so distant ground reads their average instead of shimmering.
inline constexpr const char* kNoise = R"(
uniform sampler2D uNoise;
float hash(vec2 p) { p = fract(p * vec2(123.34, 456.21)); p += dot(p, p + 45.32); return fract(p.x * p.y); }
float hash3(vec3 p) { p = fract(p * 0.3183099 + 0.1); p *= 17.0; return fract(p.x * p.y * p.z * (p.x + p.y + p.z)); }
float noise(vec2 p) {
    vec2 i = floor(p); vec2 f = fract(p); vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
float fbm(vec2 p) { return texture(uNoise, p * (1.0 / float(NOISE_CELLS))).r; }
// Three octaves, for the sky's clouds: the finest one is lost at cloud scale.
float fbm3(vec2 p) { return texture(uNoise, p * (1.0 / float(NOISE_CELLS))).g; }
)";

// How much of a colour survives `dist` metres of fog (1 with fog off), for the particle, line and
// world-text programs; the surface program folds the same curve into one constant.
inline constexpr const char* kDistanceFog = R"(
float distanceFog(int on, float density, float dist) {
    float k = density * dist;
    return on == 1 ? exp(-k * k) : 1.0;
}
)";

// Every vertex program's: the pass's model matrices, read from a float texture (four texels, the
// columns, each; INSTANCE_ROW texels to a row) from the draw's first one on. One uniform a draw
// says where that is: a browser's GL has no base instance, and setting four instance attribute
// pointers for each draw is what its calls cost most.
inline constexpr const char* kInstances = R"(
#ifdef GL_ES
uniform highp sampler2D uInstances;
#else
uniform sampler2D uInstances;
#endif
uniform int uInstanceBase;
mat4 instanceMatrix() {
    int i = (uInstanceBase + gl_InstanceID) * 4;
    ivec2 at = ivec2(i % INSTANCE_ROW, i / INSTANCE_ROW);
    return mat4(texelFetch(uInstances, at, 0), texelFetch(uInstances, at + ivec2(1, 0), 0),
                texelFetch(uInstances, at + ivec2(2, 0), 0), texelFetch(uInstances, at + ivec2(3, 0), 0));
}
)";

inline constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#if FLAT == 1
// A mesh whose every triangle is flat (one normal at its three corners) gets its ambient and diffuse
// light here, once per corner: the same on all of the triangle, so exact, where the large ground
// quads would otherwise work it out for every pixel.
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uLightK;  // see the surface program
flat out vec3 vFlatNormal;
flat out vec3 vAmbientLit;
flat out vec3 vSunLit;
#endif
#if SHADOW == 1
// World space to the sun's depth map: x, y its texture coordinates, z the depth there.
uniform mat4 uShadowMatrix;
// The point read is moved off the surface along its normal, by about a texel of the map: a face
// turned half away from the sun then never reads its own depth as a shadow.
uniform float uShadowNormalOffset;
out vec3 vShadow;
#endif
void main() {
    mat4 m = instanceMatrix();
    vec4 w = m * vec4(aPos, 1.0);
    // Inverse-transpose of a rotation-and-scale matrix without inverting it.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    vUv = aUv;
    vColor = aColor;
#if FLAT == 1
    vec3 n = normalize(vNormal);
    vFlatNormal = n;
    vAmbientLit = uAmbient * ((0.8 + 0.2 * n.y) * uLightK.x);
    vSunLit = LIGHT == 1 ? uLightColor * (max(dot(n, -uLightDir), 0.0) * uLightK.y) : vec3(0.0);
#endif
#if SHADOW == 1
    vShadow = (uShadowMatrix * vec4(w.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform float uMetallic;
// The material's lighting terms, worked out once per material rather than for every pixel.
// x ambient, y diffuse factor, z highlight exponent, w highlight strength: one uniform to send.
uniform vec4 uLightK;
// TEX_KIND, LIT, LIGHT, FOG, FLAT, SPECULAR and SHADOW are defined per variant; SPECULAR is off for
// materials whose highlight is too faint to see, SHADOW on where the frame has the sun's depth map.
#if FLAT == 1
flat in vec3 vFlatNormal;
flat in vec3 vAmbientLit;
flat in vec3 vSunLit;
#endif
#if SHADOW == 1
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowBias;
// 1 in sunlight, 0 in the sun's shadow: one filtered comparison (the hardware blends the four
// texels around, so an edge is soft over a texel), faded out toward the edge of the map's box and
// lit beyond it.
float sunLight() {
    vec2 e = abs(vShadow.xy - 0.5) * 2.0;
    float fade = smoothstep(0.8, 1.0, max(e.x, e.y));
    if (fade >= 1.0 || vShadow.z >= 1.0) return 1.0;
    return mix(texture(uShadowMap, vec3(vShadow.xy, vShadow.z - uShadowBias)), 1.0, fade);
}
#else
float sunLight() { return 1.0; }
#endif
uniform vec2 uTexScale;
uniform vec2 uTexOffset;
uniform vec4 uTexColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogK;
uniform float uTime;

vec4 pattern(vec2 uv) {
    if (TEX_KIND == 1) {  // checker
        return mix(vec4(1.0), uTexColor, mod(floor(uv.x) + floor(uv.y), 2.0));
    } else if (TEX_KIND == 2) {  // grass, with mowing stripes
        float n = fbm(uv * 3.0);
        return vec4(vec3(0.8 + 0.32 * n + 0.06 * step(0.5, fract(uv.x * 0.25))), 1.0);
    } else if (TEX_KIND == 3) {  // asphalt
        return vec4(vec3(0.88 + 0.2 * noise(uv * 60.0)), 1.0);
    } else if (TEX_KIND == 4) {  // water
        float n = fbm(uv * 2.0 + vec2(uTime * 0.03, uTime * 0.02));
        return mix(vec4(vec3(0.85 + 0.25 * n), 1.0), uTexColor, smoothstep(0.62, 0.72, n) * 0.6);
    } else if (TEX_KIND == 5) {  // concrete slabs
        vec2 f = fract(uv);
        float joint = clamp(step(f.x, 0.02) + step(f.y, 0.02), 0.0, 1.0);
        return vec4(vec3((0.92 + 0.12 * noise(uv * 25.0)) * (1.0 - 0.25 * joint)), 1.0);
    } else if (TEX_KIND == 6) {  // sand
        return vec4(vec3(0.9 + 0.15 * noise(uv * 40.0) + 0.05 * sin(uv.x * 6.0 + noise(uv * 3.0) * 4.0)), 1.0);
    } else if (TEX_KIND == 7) {  // stripes
        return mix(vec4(1.0), uTexColor, step(0.5, fract(uv.x)));
    }
    return vec4(1.0);
}

void main() {
    vec4 base = uColor * vColor * pattern(vUv * uTexScale + uTexOffset);
    vec3 col = base.rgb;
    // The way to the eye serves the highlight and the fog; its squared length spares a square root.
    vec3 toEye = uCameraPos - vWorld;
    float eye2 = dot(toEye, toEye);
    if (LIT == 1) {
        vec3 l = -uLightDir;
        float sun = sunLight();
#if FLAT == 1
        vec3 n = vFlatNormal;  // flat meshes are one-sided
        vec3 lit = vAmbientLit + vSunLit * sun;
#else
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 lit = uAmbient * ((0.8 + 0.2 * n.y) * uLightK.x);
        if (LIGHT == 1) lit += uLightColor * (max(dot(n, l), 0.0) * uLightK.y * sun);
#endif
        vec3 specular = vec3(0.0);
        if (LIGHT == 1 && SPECULAR == 1) {
            vec3 h = normalize(l + toEye * inversesqrt(max(eye2, 1e-12)));
            // Schlick's stand-in for pow(x, e): one division where pow costs a log and an exp.
            float x = max(dot(n, h), 0.0);
            float s = x / (uLightK.z - uLightK.z * x + x) * uLightK.w * step(0.0001, dot(n, l));
            specular = uLightColor * (s * sun) * mix(vec3(1.0), base.rgb, uMetallic);
        }
        col = col * lit + specular;
    }
    col += uEmission.rgb;
    if (FOG == 1) {
        // exp(-(density * distance)^2), with density^2 / ln 2 worked out once on the CPU.
        col = mix(uFogColor, col, exp2(-uFogK * eye2));
    }
    fragColor = vec4(col, base.a);
}
)";

// The sun's depth map: positions only, nothing shaded.
inline constexpr const char* kShadowVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (instanceMatrix() * vec4(aPos, 1.0)); }
)";
inline constexpr const char* kShadowFs = R"(
void main() {}
)";

// Edge smoothing at High: the scene's picture drawn into the window, each pixel on a contrasty edge
// blended along the edge (found from the brightness of its four diagonal neighbours), the rest
// copied: five texture reads a pixel, four more on an edge, where multisampling would shade and
// store four samples of every pixel.
inline constexpr const char* kEdgeVs = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
inline constexpr const char* kEdgeFs = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uScene;
uniform vec2 uTexel;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    // Unfiltered reads of the pixel and its four diagonal neighbours find the edges.
    ivec2 q = ivec2(gl_FragCoord.xy);
    ivec2 top = textureSize(uScene, 0) - 1;
    vec3 centre = texelFetch(uScene, q, 0).rgb;
    float nw = luma(texelFetch(uScene, clamp(q + ivec2(-1, -1), ivec2(0), top), 0).rgb);
    float ne = luma(texelFetch(uScene, clamp(q + ivec2(1, -1), ivec2(0), top), 0).rgb);
    float sw = luma(texelFetch(uScene, clamp(q + ivec2(-1, 1), ivec2(0), top), 0).rgb);
    float se = luma(texelFetch(uScene, clamp(q + ivec2(1, 1), ivec2(0), top), 0).rgb);
    float m = luma(centre);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    // Flat areas keep their own pixel (most of the screen: the reads below are skipped there).
    if (hi - lo < max(0.04, hi * 0.12)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    // Across the edge the brightness changes most; along it, least: blend along it.
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    vec3 a = 0.5 * (textureLod(uScene, vUv - dir * (1.0 / 6.0), 0.0).rgb + textureLod(uScene, vUv + dir * (1.0 / 6.0), 0.0).rgb);
    vec3 b = a * 0.5 + 0.25 * (textureLod(uScene, vUv - dir * 0.5, 0.0).rgb + textureLod(uScene, vUv + dir * 0.5, 0.0).rgb);
    float lb = luma(b);
    fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

// A triangle covering the screen; the sky is computed per pixel from the view ray.
inline constexpr const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
// The view ray's direction, unnormalised: from the eye (homogeneous: a point, or for an orthographic
// view the point at infinity behind it) to the far point. Linear across the screen, so worked out at
// the three corners and interpolated as one vector instead of for every pixel.
out vec3 vDir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 eye = uInvViewProj * vec4(0.0, 0.0, -1.0, 0.0);
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz * eye.w - eye.xyz * far.w;
    gl_Position = vec4(p, 1.0, 1.0);  // depth 1: only where nothing nearer was drawn
}
)";

// Both gradients start from uHorizon at y = 0, so there is no seam. Going up, y = 0.25 gives 0.5 *
// 0.841 = 0.42 of the way to the zenith; going down, the ground colour is complete from y = -1/3.
// The star grid hashes cells of the scaled direction, and with uStars at 1 about 1.2 percent of
// them pass the threshold. In the cloud projection the added 0.08 keeps the division finite at the
// horizon. With uClouds at 0.4, cover begins at n = 0.6 and is full at 0.95. Clouds are mixed in
// last, so they hide up to 85 percent of sun and stars.
inline constexpr const char* kSkyFs = R"(
in vec3 vDir;
layout(location = 0) out vec4 fragColor;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
// SUN, STARS and CLOUDS are defined per variant.
uniform float uStars;
uniform float uClouds;
uniform float uSun;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uTime;
void main() {
    vec3 dir = normalize(vDir);
    float y = dir.y;
    // Above the horizon y^0.625 (= y^(1/2) * y^(1/8)) by three square roots, which a software
    // rasteriser has as one instruction each, where pow costs a logarithm and an exponential.
    float up = sqrt(clamp(y, 0.0, 1.0));
    vec3 col = y >= 0.0 ? mix(uHorizon, uZenith, up * sqrt(sqrt(up)))
                        : mix(uHorizon, uGround, sqrt(clamp(-y * 3.0, 0.0, 1.0)));
    if (SUN == 1) {
        // s^12 and s^900 by repeated squaring (900 = 512 + 256 + 128 + 4): a dozen products where
        // pow costs a logarithm and an exponential each.
        float s = max(dot(dir, -uLightDir), 0.0);
        float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
        float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
        col += uLightColor * (s512 * s256 * s128 * s4 * 2.0 + s8 * s4 * 0.18) * uSun;
    }
    if (STARS == 1 && y > 0.0) {
        vec3 g = dir * 220.0;
        float h = hash3(floor(g));
        float star = step(1.0 - 0.012 * uStars, h);
        float d = length(fract(g) - 0.5);
        col += vec3(star * smoothstep(0.35, 0.0, d) * (0.6 + 0.4 * sin(uTime * 2.0 + h * 60.0)) * smoothstep(0.0, 0.15, y));
    }
    if (CLOUDS == 1) {
        // Read outside the branch below: a filtered read needs its neighbours' coordinates.
        vec2 p = dir.xz / (max(y, 0.0) + 0.08) * 1.5 + vec2(uTime * 0.01, 0.0);
        float n = fbm3(p);
        if (y > 0.0) {
            float c = smoothstep(1.0 - uClouds, 1.0 - uClouds + 0.35, n) * smoothstep(0.0, 0.2, y);
            col = mix(col, mix(uHorizon, vec3(1.0), 0.6) * (0.85 + 0.15 * n), c * 0.85);
        }
    }
    fragColor = vec4(col, 1.0);
}
)";

inline constexpr const char* kParticleVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPosSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aAxisRot;
uniform mat4 uView;
uniform mat4 uProj;
uniform int uStreak;
out vec2 vUv;
out vec4 vColor;
out float vDist;
out vec2 vGrain;  // where in the noise this particle's puff is read: its own, turning with its spin
void main() {
    vec4 c = uView * vec4(aPosSize.xyz, 1.0);
    vGrain = vec2(cos(aAxisRot.w), sin(aAxisRot.w)) * 3.0 + fract(aPosSize.w * 7.31) * 11.0;
    vec4 p = c;
    if (uStreak == 1) {
        vec4 a = uView * vec4(aPosSize.xyz - aAxisRot.xyz * 0.5, 1.0);
        vec4 b = uView * vec4(aPosSize.xyz + aAxisRot.xyz * 0.5, 1.0);
        vec2 along = b.xy - a.xy;
        float len = length(along);
        vec2 side = len > 1e-5 ? vec2(-along.y, along.x) / len : vec2(1.0, 0.0);
        p = mix(a, b, aCorner.y + 0.5);
        p.xy += side * aCorner.x * aPosSize.w;
    } else {
        float r = aAxisRot.w;
        vec2 k = vec2(cos(r) * aCorner.x - sin(r) * aCorner.y, sin(r) * aCorner.x + cos(r) * aCorner.y);
        p.xy += k * aPosSize.w;
    }
    vUv = aCorner + 0.5;
    vColor = aColor;
    vDist = length(c.xyz);
    gl_Position = uProj * p;
}
)";

inline constexpr const char* kParticleFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vDist;
in vec2 vGrain;
layout(location = 0) out vec4 fragColor;
uniform int uLook;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uAdditive;
// A lit batch is shaded as a ball of soft stuff: the sun on its near side (in view space), the
// ambient light all round; `uLightView` is the light's direction in view space.
uniform int uLit;
uniform vec3 uLightView;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
void main() {
    vec2 q = vUv * 2.0 - 1.0;
    float r = length(q);
    float a = 1.0;
    if (uLook == 0) {
        // A puff, not a disc: its edge and its body broken up by the noise.
        float n = fbm(q * 1.3 + vGrain);
        a = smoothstep(1.0, 0.25, r + (n - 0.5) * 0.6) * (0.65 + 0.7 * n);
    }
    else if (uLook == 2) a = min(1.0, pow(clamp(1.0 - r, 0.0, 1.0), 1.5) * 1.6);
    else if (uLook == 3) a = smoothstep(1.0, 0.0, abs(q.x));
    vec4 c = vColor;
    c.a *= clamp(a, 0.0, 1.0);
    if (c.a < 0.003) discard;
    if (uLit == 1) {
        vec3 n = vec3(q, sqrt(max(1.0 - r * r, 0.0)) + 0.35);
        float sun = max(dot(normalize(n), -uLightView), 0.0);
        c.rgb *= uAmbient * 1.1 + uLightColor * (0.25 + 0.75 * sun) * 0.8;
    }
    float f = distanceFog(uFog, uFogDensity, vDist);
    if (uAdditive == 1) c.rgb *= f;
    else c.rgb = mix(uFogColor, c.rgb, f);
    fragColor = c;
}
)";

// Lines: camera-facing ribbons built on the CPU, coloured per vertex.
inline constexpr const char* kLineVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec4 vColor;
out float vDist;
void main() {
    vColor = aColor;
    vDist = length(aPos - uCameraPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Calls distanceFog, so kDistanceFog has to be placed ahead of it. The distance is measured at the
// ribbon's vertices and interpolated between them. With density 0.02 at distance 50 the factor is
// exp(-1) = 0.37, so the pixel is 37 percent line colour and 63 percent fog colour; with uFog at
// any value but 1 the line colour is unchanged. Alpha passes through untouched, so a distant line
// takes on the fog's colour without becoming more transparent.
inline constexpr const char* kLineFs = R"(
in vec4 vColor;
in float vDist;
layout(location = 0) out vec4 fragColor;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
void main() {
    float f = distanceFog(uFog, uFogDensity, vDist);
    fragColor = vec4(mix(uFogColor, vColor.rgb, f), vColor.a);
}
)";

// World text: glyph quads placed on the CPU, the same signed-distance edge as the UI's glyphs.
inline constexpr const char* kWorldTextVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
out float vDist;
void main() {
    vUv = aUv;
    vColor = aColor;
    vDist = length(aPos - uCameraPos);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// w is how much the distance field changes over one pixel, so the edge stays about a pixel wide at
// any size; its floor prevents a division by zero where the field is flat. With w = 0.1, a rises
// from 0 at d = 0.45 to 1 at d = 0.55. At d = 0.4 the letter is absent (a = 0) but the rim is
// full, giving 12 percent of the label's colour at 75 percent of its alpha. Fog is applied after
// the rim is mixed in, so letter and rim fade together.
inline constexpr const char* kWorldTextFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vDist;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTex;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
void main() {
    float d = texture(uTex, vUv).r;
    float w = max(fwidth(d), 1e-4);
    float a = clamp((d - 0.5) / w + 0.5, 0.0, 1.0);
    // A dark rim a little outside the outline keeps a light label readable against the sky.
    float rim = clamp((d - 0.3) / w + 0.5, 0.0, 1.0);
    vec4 c = vec4(mix(vColor.rgb * 0.12, vColor.rgb, a), vColor.a * rim * mix(0.75, 1.0, a));
    if (c.a <= 0.003) discard;
    float f = distanceFog(uFog, uFogDensity, vDist);
    fragColor = vec4(mix(uFogColor, c.rgb, f), c.a);
}
)";

// Maps positions in uScreen units to clip space: on a 1280 by 720 screen (640, 180) becomes (0,
// -0.5). Y is not flipped, so 0 lands on clip -1, and uScreen must be non-zero. For shapes in
// kUiFs, aUv is the offset from the centre and aShape holds mode, half width, half height and
// corner radius, which must be equal at each corner because they are interpolated. With half size
// 50 by 20 and radius 8, the point (50, 0) gives d = 8 - 8 = 0, so half coverage. Mode 12 also
// fades the inside out around d = -2, leaving an outline 2 wide.
inline constexpr const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// UI_KIND is defined per variant, after what a draw command binds: 0 shapes (flat, rounded
// rectangles and their outlines), 1 glyphs of a font, 2 an image. A software rasteriser would
// otherwise run all three for every pixel of the HUD.
inline constexpr const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uTex;
void main() {
    vec4 c = vColor;
#if UI_KIND == 1
    // SDF glyph, 0.5 is the outline. Two samples a quarter pixel either side of the centre, along
    // the diagonal, each antialiased over its own footprint: thin strokes of small text cannot fall
    // between them (one sample at the centre loses them). Small text also sits a little bolder, as
    // the edge moves out when one pixel spans more of the atlas.
    vec2 q = (dFdx(vUv) + dFdy(vUv)) * 0.25;
    float d0 = texture(uTex, vUv - q).r;
    float d1 = texture(uTex, vUv + q).r;
    float w = max(fwidth(d0), 1e-4);
    float edge = 0.5 - clamp(w * 0.2, 0.0, 0.05);
    float a = 0.5 * (clamp((d0 - edge) / w + 0.5, 0.0, 1.0) + clamp((d1 - edge) / w + 0.5, 0.0, 1.0));
    c.a *= a;
#elif UI_KIND == 2
    c *= texture(uTex, vUv);
#else
    float mode = vShape.x;
    if (mode > 1.5) {  // rounded rectangle, or its outline when mode is 10 + its width
        vec2 q = abs(vUv) - vShape.yz + vShape.w;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.w;
        float a = clamp(0.5 - d, 0.0, 1.0);
        if (mode > 9.5) a *= clamp(0.5 + d + (mode - 10.0), 0.0, 1.0);
        c.a *= a;
    }
#endif
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

}  // namespace app::shaders
