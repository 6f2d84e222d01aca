#pragma once
// The renderer's GLSL programs, `#version 300 es` so the desktop and the browser share them.
//
// Attribute locations are fixed and shared with the C++ side that sets them up:
//   mesh:      0 position, 1 normal, 2 uv; per instance 3..6 model matrix columns, 7 colour,
//              8 parameters (x: 1 lit, 0 unlit; y: swell on; z: swell; w: ripple strength),
//              9 lean (xyz: the point leaned away from, in the world; w: strength), 10 the
//              variant's input, 11 blend-shape weights (0..1); per vertex 12..15 blend-shape
//              offsets (the effects: engine/render/MeshEffects.h)
//   particle:  0 quad corner (-0.5..0.5); per instance 1 centre and size, 2 colour, 3 the
//              sprite's texture rectangle (left, top, right, bottom; all 0: a soft spot)
//   coloured:  0 position, 1 colour (trails, debug lines)
//   ui:        0 screen position, 1 uv, 2 colour, 3 shape (local x, y, half width, half height),
//              4 style (x: corner or hole radius, or radial fill amount; y: mode: 0 shape, 1 text,
//              2 mask with a round hole, 3 sprite, 4 sprite cut by a radial fill; z: 1 when the
//              radial fill runs counter-clockwise)
//
// The mesh program is put together per shadow mode and per variant the application registered
// (engine/render/MeshVariants.h): the #version line, `#define SHADOW_MODE` 0, 1 or 2 (no shadows,
// hard, soft), the variant's defines, then each stage's head, the variant's hook (or the plain
// one, which changes nothing) and the stage's main (MeshVariantVertexSource and
// MeshVariantFragmentSource). The
// software rasteriser runs every branch of a shader for every pixel, so what a draw cannot use is
// compiled out rather than branched over.
//
// What a variant's GLSL can read:
//   vertex (MeshVariantVertex): the vertex aPosition, aNormal, aUv; the instance's iColor,
//     iVariantInput and InstanceModel(); BlendedPosition(); uTime (seconds), uViewProjection.
//   fragment (MeshVariantColor): vNormal (world, not normalised), vColor (the instance's colour
//     after the swell's glow), vLit (1 lit, 0 unlit), uTime; precision is highp.
// The stages' own names (above, and vShadowCoord, fragColor, Visibility, main) are taken; a
// variant passes values between its parts in `out` and `in` variables of its own.
#include <string>
#include <string_view>

namespace engine::gles3::shaders {

// What every vertex stage of a mesh instance reads, put after the #version line and the defines
// of the mesh, outline and depth programs (MeshVertexSource): the vertex, the instance and the
// blend-shape offsets, with the model matrix and the blended position made from them.
inline constexpr const char* MESH_INPUTS = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
layout(location = 9) in vec4 iEffector;
layout(location = 10) in vec4 iVariantInput;
layout(location = 11) in vec4 iShapeWeights;
layout(location = 12) in vec3 aShape0;
layout(location = 13) in vec3 aShape1;
layout(location = 14) in vec3 aShape2;
layout(location = 15) in vec3 aShape3;
mat4 InstanceModel() { return mat4(iModel0, iModel1, iModel2, iModel3); }
vec3 BlendedPosition() {
    return aPosition + aShape0 * iShapeWeights.x + aShape1 * iShapeWeights.y + aShape2 * iShapeWeights.z +
           aShape3 * iShapeWeights.w;
}
// Swell: while it is on, the surface swells out of its origin as the swell runs from 0 to 1.
float SwellOn() { return clamp(iParams.y, 0.0, 1.0); }
float Grown() { return smoothstep(0.0, 1.0, clamp(iParams.z, 0.0, 1.0)); }
vec3 SwollenPosition() { return BlendedPosition() * mix(1.0, Grown(), SwellOn()); }
// Lean: away from the point, by the strength per unit of height above the object's origin,
// fading with the distance.
vec4 Leaned(vec4 world, mat4 model) {
    vec2 away = world.xz - iEffector.xz;
    float distance2 = dot(away, away);
    float height = max(world.y - model[3].y, 0.0);
    if (iEffector.w != 0.0 && distance2 > 1e-8) {
        world.xz += away * inversesqrt(distance2) * iEffector.w * height / (1.0 + distance2);
    }
    return world;
}
)";

inline constexpr const char* MESH_VERTEX_HEAD = R"(
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uTime; // seconds, for the ripple and the variants
out vec3 vNormal;
out vec4 vColor;
out float vLit;
out vec3 vShadowCoord;
)";

inline constexpr const char* PLAIN_VARIANT_VERTEX = R"(void MeshVariantVertex(inout vec3 position) {}
)";

inline constexpr const char* MESH_VERTEX_MAIN = R"(
void main() {
    mat4 model = InstanceModel();
    vec3 position = SwollenPosition();
    // Ripple: a wave running along the mesh's z.
    position += aNormal * iParams.w * sin(aPosition.z * 25.0 - uTime * 12.0);
    MeshVariantVertex(position);
    vec4 world = Leaned(model * vec4(position, 1.0), model);
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    // A swelling surface glows a little until it is whole.
    vColor = vec4(mix(iColor.rgb, vec3(1.0), 0.35 * SwellOn() * (1.0 - Grown())), iColor.a);
    vLit = iParams.x;
    vec4 light = uLightViewProjection * world;
    vShadowCoord = light.xyz / light.w * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* MESH_FRAGMENT_HEAD = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec4 vColor;
in float vLit;
in vec3 vShadowCoord;
uniform vec3 uLightDirection; // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uTime;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
)";

inline constexpr const char* PLAIN_VARIANT_FRAGMENT = R"(vec3 MeshVariantColor(vec3 base) { return base; }
)";

inline constexpr const char* MESH_FRAGMENT_MAIN = R"(
float Visibility(float facing) {
#if SHADOW_MODE == 0
    return 1.0;
#else
    if (facing <= 0.0 || any(lessThan(vShadowCoord, vec3(0.0))) || any(greaterThan(vShadowCoord, vec3(1.0)))) {
        return 1.0;
    }
    // Surfaces at a grazing angle to the light need more bias against self-shadowing.
    float bias = mix(0.004, 0.0008, facing);
    vec3 c = vec3(vShadowCoord.xy, vShadowCoord.z - bias);
#if SHADOW_MODE == 1
    return texture(uShadowMap, c);
#else
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2(i % 2 == 0 ? -1.0 : 1.0, i < 2 ? -1.0 : 1.0) * 1.5 * uShadowTexel;
        sum += texture(uShadowMap, vec3(c.xy + o, c.z));
    }
    return sum * 0.25;
#endif
#endif
}
void main() {
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uLightDirection);
    float diffuse = max(facing, 0.0) * Visibility(facing);
    vec3 base = MeshVariantColor(vColor.rgb);
    vec3 lit = base * (uAmbient + uLightColor * diffuse);
    fragColor = vec4(mix(base, lit, vLit), vColor.a);
}
)";

// The outline: the mesh's back faces pushed out along their normals by a width in pixels
// (instance parameters x), in the outline colour, drawn behind the mesh itself.
inline constexpr const char* OUTLINE_VERTEX = R"(
uniform mat4 uViewProjection;
uniform vec2 uViewportSize;
out vec4 vColor;
void main() {
    mat4 model = InstanceModel();
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    vec4 clip = uViewProjection * model * vec4(aPosition, 1.0);
    vec2 towards = (uViewProjection * vec4(n, 0.0)).xy;
    float len = length(towards);
    if (len > 1e-6) {
        clip.xy += towards / len * iParams.x * 2.0 / uViewportSize * clip.w;
    }
    vColor = iColor;
    gl_Position = clip;
}
)";

// The light's view of the opaque meshes, depth only: swollen and leaned as they are drawn, so a
// growing tree casts a growing shadow (the ripple's and the variants' small moves are left out).
inline constexpr const char* DEPTH_VERTEX = R"(
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = InstanceModel();
    gl_Position = uLightViewProjection * Leaned(model * vec4(SwollenPosition(), 1.0), model);
}
)";

inline constexpr const char* DEPTH_FRAGMENT = R"(#version 300 es
precision mediump float;
void main() {}
)";

inline constexpr const char* PARTICLE_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iUv;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uTowardCamera;
out vec2 vCorner;
out vec4 vColor;
out vec2 vUv;
flat out float vSprite;
void main() {
    // Pulled half its size towards the eye, so a particle near the ground is not cut by it.
    vec3 world = iCentreSize.xyz + uTowardCamera * iCentreSize.w * 0.5 +
                 (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iCentreSize.w;
    vCorner = aCorner;
    vColor = iColor;
    vUv = vec2(mix(iUv.x, iUv.z, aCorner.x + 0.5), mix(iUv.w, iUv.y, aCorner.y + 0.5));
    vSprite = iUv.z > iUv.x ? 1.0 : 0.0;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* PARTICLE_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
in vec2 vUv;
flat in float vSprite;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
    vec4 shade;
    if (vSprite > 0.5) {
        vec4 texel = texture(uSprites, vUv); // premultiplied
        shade = vec4(texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0), texel.a);
    } else {
        float r = length(vCorner) * 2.0;
        shade = vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.8, 1.0, r));
    }
    float a = vColor.a * shade.a;
    if (a <= 0.0) {
        discard;
    }
    fragColor = vec4(vColor.rgb * shade.rgb, a);
}
)";

inline constexpr const char* COLORED_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* COLORED_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

inline constexpr const char* UI_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aStyle;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec4 vStyle;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aShape.xy;
    vHalf = aShape.zw;
    vStyle = aStyle;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* UI_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec4 vStyle;
uniform sampler2D uAtlas;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
    float coverage = 1.0;
    if (vStyle.y > 2.5) {
        // A sprite, stored premultiplied, tinted by the colour.
        vec4 texel = texture(uSprites, vUv);
        if (vStyle.y > 3.5) {
            // Radial fill clockwise from the top: the angle of this point, 0..1 of a turn.
            float turn = atan(vLocal.x, vLocal.y) / 6.28318531;
            turn = fract(vStyle.z > 0.5 ? -turn : turn);
            if (vStyle.x < 1.0 && (turn > vStyle.x || vStyle.x <= 0.0)) {
                discard;
            }
        }
        vec3 straight = texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0);
        fragColor = vec4(straight * vColor.rgb, texel.a * vColor.a);
        return;
    }
    if (vStyle.y > 1.5) {
        // A mask with a round hole of radius vStyle.x, antialiased over one pixel.
        float d = length(vLocal) - vStyle.x;
        coverage = clamp(0.5 + d / max(fwidth(d), 1e-4), 0.0, 1.0);
    } else if (vStyle.y > 0.5) {
        coverage = texture(uAtlas, vUv).r;
    } else if (vStyle.x > 0.0) {
        // Signed distance to the rounded rectangle, antialiased over one pixel.
        vec2 q = abs(vLocal) - vHalf + vStyle.x;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vStyle.x;
        coverage = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    }
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// A mesh-instance vertex stage: the #version line, `defines`, MESH_INPUTS, then `body`.
inline std::string MeshVertexSource(std::string_view body, std::string_view defines = {}) {
    std::string source = "#version 300 es\n";
    source += defines;
    source += MESH_INPUTS;
    source += body;
    return source;
}

// The mesh program's stages with a variant's hooks (empty: the plain ones) after `defines`. The
// compiler's log counts a hook's own lines from 1 (source 1), and the stage's main's (source 2).
inline std::string MeshVariantHook(std::string_view hook) {
    std::string source = "#line 1 1\n";
    source += hook;
    source += "\n#line 1 2\n";
    return source;
}

inline std::string MeshVariantVertexSource(std::string_view hook, std::string_view defines) {
    std::string body = MESH_VERTEX_HEAD;
    body += MeshVariantHook(hook.empty() ? std::string_view(PLAIN_VARIANT_VERTEX) : hook);
    body += MESH_VERTEX_MAIN;
    return MeshVertexSource(body, defines);
}

inline std::string MeshVariantFragmentSource(std::string_view hook, std::string_view defines) {
    std::string source = "#version 300 es\n";
    source += defines;
    source += MESH_FRAGMENT_HEAD;
    source += MeshVariantHook(hook.empty() ? std::string_view(PLAIN_VARIANT_FRAGMENT) : hook);
    source += MESH_FRAGMENT_MAIN;
    return source;
}

// A fragment stage without its #version line: the line, `defines`, then `body`.
inline std::string FragmentSource(std::string_view body, std::string_view defines = {}) {
    std::string source = "#version 300 es\n";
    source += defines;
    source += body;
    return source;
}

} // namespace engine::gles3::shaders
