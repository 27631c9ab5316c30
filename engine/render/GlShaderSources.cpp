/*
 * Builds the GLSL text for three vertex and fragment pairs: instanced meshes, the sky, and
 * coloured triangles. The fragment programs share WorldCommon, which holds fog, desaturation and
 * distance-field coverage, so these look alike wherever they are applied. Names and types of the
 * outputs in a vertex source must match the inputs of its fragment source, and attribute locations
 * must match the vertex setup on the C++ side. Colour is desaturated before fog is mixed in, so
 * the fog keeps its own colour.
 */
#include "engine/render/GlShaderSources.h"

namespace engine {
namespace {

// Shared by every fragment program that draws the world.
const char* const WorldCommon = R"(
uniform vec3 uFogColor;
uniform vec3 uFogRange;  // start, end, on (0 or 1)
uniform float _BackgroundDesaturation;
uniform float _IgnoreDesaturation;

vec3 ApplyFog(vec3 color, float depth) {
    float f = clamp((uFogRange.y - depth) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    return mix(uFogColor, color, mix(1.0, f, uFogRange.z));
}

vec3 Desaturate(vec3 color) {
    float grey = dot(color, vec3(0.299, 0.587, 0.114));
    return mix(color, vec3(grey), clamp(_BackgroundDesaturation, 0.0, 1.0) * (1.0 - _IgnoreDesaturation));
}

// Straight alpha from a texel; R8 textures arrive as (1, 1, 1, r), distance fields turn into coverage.
uniform float uDistanceField;
vec4 Coverage(vec4 texel) {
    if (uDistanceField > 0.5) {
        float w = max(fwidth(texel.a) * 0.75, 1e-3);
        texel = vec4(1.0, 1.0, 1.0, smoothstep(0.5 - w, 0.5 + w, texel.a));
    }
    return texel;
}
)";

}  // namespace

// Rebuilds the model matrix from four per-instance columns. Dividing the normal by the squared
// column lengths before multiplying keeps it perpendicular under uneven scale: with x scaled by 2,
// its x part becomes n.x / 4 * 2 = n.x / 2. The 1e-12 floor avoids a division by zero when an axis
// is scaled to nothing. The result is not unit length, so the fragment shader normalizes it. Fog
// expects vDepth to grow away from the camera, so uView must look along positive z.
std::string GlShaderSources::WorldVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vLocal;
out float vDepth;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Inverse-transpose of a scaled rotation without the inverse: M * (n / scale^2).
    vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-12)));
    vUv = aUv;
    vColor = aColor * aTint;
    vLocal = aPosition;
    vDepth = (uView * world).z;
    gl_Position = uViewProjection * world;
}
)";
}

std::string GlShaderSources::WorldFragment(ShaderKind kind) {
    // GLSL wants the version directive ahead of all other code, so the defines are added after it
    // and before the body that tests them.
    std::string s = "#version 330 core\n";
    // Skips only the lighting block; desaturation and fog still apply. A kind matching none of
    // these three tests gets the plain lit shader.
    if (kind == ShaderKind::Unlit) s += "#define UNLIT 1\n";
    // Without a second texture, the fraction of the scaled v coordinate picks the colour: at a
    // ratio of 0.5 the first half of each repeat shows the normal albedo and the rest
    // _StripeColor, which ignores _Color and _MainTex.
    if (kind == ShaderKind::Stripes) s += "#define STRIPES 1\n";
    // The noise weights 0.65 and 0.35 add up to 1, keeping n within 0 to 1. At a value of 0.4,
    // pixels with n below 0.4 vanish and those up to 0.46 take the edge colour; at 0 nothing
    // changes, and from 1 on everything is discarded. Noise is taken at the local position, so the
    // pattern sticks to the mesh as it moves.
    if (kind == ShaderKind::Dissolve) s += "#define DISSOLVE 1\n";
    // Goes in before the body because GLSL functions must be declared before use. With fog from 10
    // to 30, a depth of 20 gives f = 0.5, an even mix of colour and fog.
    s += WorldCommon;
    s += R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vLocal;
in float vDepth;
out vec4 fragColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
#ifdef STRIPES
uniform vec4 _StripeColor;
uniform float _StripeRatio;
uniform vec4 _DoubleColorMap_ST;
uniform sampler2D _DoubleColorMap;
uniform float uHasDoubleColorMap;
#endif
#ifdef DISSOLVE
uniform float _DissolveValue;
uniform vec4 _DissolveEdgeColor;
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}
#endif

void main() {
    vec4 albedo = _Color * vColor * texture(_MainTex, vUv * _MainTex_ST.xy + _MainTex_ST.zw);
#ifdef STRIPES
    vec2 suv = vUv * _DoubleColorMap_ST.xy + _DoubleColorMap_ST.zw;
    if (uHasDoubleColorMap > 0.5) {
        albedo *= texture(_DoubleColorMap, suv);
    } else {
        float t = fract(suv.y);
        float w = max(fwidth(suv.y), 1e-4);
        float ratio = clamp(_StripeRatio, 0.0, 1.0);
        // Soft edges at both ends of the first colour's band keep the stripes from shimmering.
        float band = smoothstep(-w, w, t) * (1.0 - smoothstep(ratio - w, ratio + w, t));
        albedo = mix(_StripeColor * vColor, albedo, band);
    }
#endif
#ifdef DISSOLVE
    float n = Noise(vLocal * 6.0) * 0.65 + Noise(vLocal * 17.0) * 0.35;
    if (_DissolveValue >= 1.0 || n < _DissolveValue) discard;
    if (_DissolveValue > 0.0 && n < _DissolveValue + 0.06) albedo.rgb = _DissolveEdgeColor.rgb;
#endif
    vec3 color = albedo.rgb;
#ifndef UNLIT
    vec3 n3 = normalize(vNormal);
    if (!gl_FrontFacing) n3 = -n3;
    // Half-lambert, squared: soft light that still wraps round the shadow side.
    float h = dot(n3, -uLightDirection) * 0.5 + 0.5;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n3.y * 0.5 + 0.5);
    color *= ambient + uLightColor * (h * h);
#endif
    color = ApplyFog(Desaturate(color), vDepth);
    fragColor = vec4(color, albedo.a);
}
)";
    return s;
}

// Needs a draw of three vertices and no attributes: ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1,
// 3), which covers the screen. Depth lands on the far plane at 1, so a strict less-than test
// against a depth buffer cleared to 1 would reject it.
std::string GlShaderSources::SkyVertex() {
    return R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

// With a camera, the pixel is projected back to the far plane and the height of its view direction
// picks the colour: dir.y = 0.265 lies midway between -0.02 and 0.55 and gives an even mix.
// Without one, the blend simply runs from the bottom of the screen to the top.
std::string GlShaderSources::SkyFragment() {
    return std::string("#version 330 core\n") + WorldCommon + R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform float uHasCamera;
uniform vec3 uHorizonColor;
uniform vec3 uTopColor;
void main() {
    float up = vNdc.y * 0.5 + 0.5;
    if (uHasCamera > 0.5) {
        vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
        vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
        up = smoothstep(-0.02, 0.55, dir.y);
    }
    fragColor = vec4(Desaturate(mix(uHorizonColor, uTopColor, up)), 1.0);
}
)";
}

// Positions are used without a model matrix, so callers supply them already in the space
// uViewProjection expects. Colour is at location 1 and uv at 2, unlike in WorldVertex, so the two
// vertex layouts are not interchangeable.
std::string GlShaderSources::ColoredVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec4 vColor;
out vec2 vUv;
out float vDepth;
void main() {
    vColor = aColor;
    vUv = aUv;
    vDepth = (uView * vec4(aPosition, 1.0)).z;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

// For distance fields, Coverage puts the edge at alpha 0.5 and softens it by the screen-space rate
// of change: an fwidth of 0.1 gives a ramp from 0.425 to 0.575. The texel turns white there, so
// the vertex colour alone sets the hue. Overlay drawing leaves uWorld at 0 and skips fog and
// desaturation.
std::string GlShaderSources::ColoredFragment() {
    return std::string("#version 330 core\n") + WorldCommon + R"(
in vec4 vColor;
in vec2 vUv;
in float vDepth;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform float uWorld;  // 1: fog and desaturation apply; 0: screen overlay
void main() {
    vec4 c = vColor * Coverage(texture(uTexture, vUv));
    if (uWorld > 0.5) c.rgb = ApplyFog(Desaturate(c.rgb), vDepth);
    fragColor = c;
}
)";
}

}  // namespace engine
