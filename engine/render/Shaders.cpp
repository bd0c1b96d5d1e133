/*
 * Holds the GLSL text for four programs: lit meshes, mesh depth from the light, the sky and
 * particles. No source has a version line, so the text from shaderHeader must come first, then any
 * defines, then the source. TEXTURED and SHADOWED change what the lit vertex stage hands to the
 * fragment stage, so both stages must be built with the same set. The lit and depth programs read
 * the same mesh attributes and pose vertices by the same formula, while the sky needs no
 * attributes and particles number theirs differently.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

const char* shaderHeader(bool desktop) {
  // ES requires its version line at the very start of the source. It also gives fragment shaders
  // no default float precision, and sampler2DShadow none in either stage, hence the two extra
  // statements.
  return desktop ? "#version 330 core\n"
                 : "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

// The blend attributes are offsets from the base mesh, scaled by iEmissive.a: 0 leaves the base
// shape, 1 adds them in full. iModel takes locations 6 to 9, one per column. The normal's shortcut
// holds only for a model matrix without shear: with x scaled by 2, normal (1, 1, 0) becomes (0.5,
// 1, 0) before normalising. Sunlight travels apart from ambient so that a shadow dims only the
// sun, and glow travels apart when textured so that the texture doesn't tint it.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec3 aBlendPosition;
layout(location = 5) in vec3 aBlendNormal;
layout(location = 6) in mat4 iModel;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmissive;

uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;   // world to shadow map texture coordinates and biased depth (orthographic)
uniform vec3 uLightDir;       // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;

// Few outputs: a software rasteriser sets up and interpolates each one for every triangle and pixel.
// The pass is opaque, so no alpha; the view depth comes from gl_FragCoord.
out vec3 vLit;        // colour under ambient light (plus glow when untextured)
out vec3 vSun;        // colour the sun adds before shadowing
#ifdef SHADOWED
out vec3 vShadowPos;
#endif
#ifdef TEXTURED
out vec2 vUv;
out vec3 vEmissive;
#endif

// Light is worked out per vertex: low-poly faces are flat, so it is the same as per pixel there,
// and software rasterisers shade every pixel of every sample.
void main() {
  float w = iEmissive.a;
  vec3 p = aPosition + aBlendPosition * w;
  vec3 n = aNormal + aBlendNormal * w;
  vec4 world = iModel * vec4(p, 1.0);
  // Inverse-transpose of rotation × scale without an inverse: divide by the squared axis scales.
  mat3 m = mat3(iModel);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 normal = normalize(m * (n / s2));
  vec3 ambient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
  vec3 direct = uLightColor * max(dot(normal, uLightDir), 0.0);
  vec3 color = aColor.rgb * iColor.rgb;
#ifdef TEXTURED
  vLit = color * ambient;
  vUv = aUv;
  vEmissive = iEmissive.rgb;
#else
  vLit = color * ambient + iEmissive.rgb;
#endif
  vSun = color * direct;
#ifdef SHADOWED
  vShadowPos = (uShadowMatrix * world).xyz;
#endif
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vLit;
in vec3 vSun;
#ifdef SHADOWED
in vec3 vShadowPos;
#endif
#ifdef TEXTURED
in vec2 vUv;
in vec3 vEmissive;
#endif

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec3 uFog;            // view depth to fog: scale, offset, most (0 without fog)
uniform float uShadowStrength;
uniform vec2 uShadowFade;     // view depth to fading out: scale, offset
uniform vec2 uShadowTexel;    // one shadow-map texel in texture coordinates

out vec4 fragColor;

#ifdef SHADOWED
float shadowVisibility(float depth) {
  // Four bilinear comparisons on a rotated square a texel and a bit across: a soft edge about
  // three texels wide with the texel grid's staircase smoothed out. The bias is in the matrix.
#if SHADOW_TAPS > 1
  vec2 t = uShadowTexel;
  float lit = texture(uShadowMap, vShadowPos + vec3(vec2(-0.9, -0.3) * t, 0.0));
  lit += texture(uShadowMap, vShadowPos + vec3(vec2(0.3, -0.9) * t, 0.0));
  lit += texture(uShadowMap, vShadowPos + vec3(vec2(0.9, 0.3) * t, 0.0));
  lit += texture(uShadowMap, vShadowPos + vec3(vec2(-0.3, 0.9) * t, 0.0));
  lit *= 0.25;
#else
  float lit = texture(uShadowMap, vShadowPos);  // one filtered comparison (software rasterisers)
#endif
  // Faded out towards the shadow distance so the shadow's reach shows no edge. The map holds
  // everything in view up to that distance, so only faded-out points can fall outside it.
  return mix(lit, 1.0, clamp(depth * uShadowFade.x + uShadowFade.y, 0.0, 1.0));
}
#endif

void main() {
  float depth = 1.0 / gl_FragCoord.w;  // along the view direction: clip w of a perspective projection
  vec3 sun = vSun;
#ifdef SHADOWED
  sun *= 1.0 - uShadowStrength * (1.0 - shadowVisibility(depth));
#endif
#ifdef TEXTURED
  vec3 color = (vLit + sun) * texture(uTexture, vUv).rgb + vEmissive;
#else
  vec3 color = vLit + sun;
#endif
  fragColor = vec4(mix(color, uFogColor, clamp(depth * uFog.x + uFog.y, 0.0, uFog.z)), 1.0);
}
)";

// The blend and model steps must match kLitVertex, or shadows would part from the meshes that cast
// them. Locations match as well, so the same vertex arrays serve both.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec3 aBlendPosition;
layout(location = 6) in mat4 iModel;
layout(location = 11) in vec4 iEmissive;

uniform mat4 uLightViewProj;

void main() {
  gl_Position = uLightViewProj * (iModel * vec4(aPosition + aBlendPosition * iEmissive.a, 1.0));
}
)";

// ShadowMap's framebuffer has no colour buffer, so there this colour goes nowhere and only the
// rasteriser's depth is kept.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Draw three vertices starting at 0: the ids give (-1, -1), (3, -1) and (-1, 3), a triangle that
// covers the whole screen. Depth comes out as exactly 1, so a depth test against a buffer cleared
// to 1 must accept equal values. The sign factor keeps the direction pointing away from the camera
// when far.w is negative.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vDir;
void main() {
  // One triangle over the whole screen, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // The far plane's points all have the same w, so the unnormalised view direction is linear
  // across the screen and can be interpolated rather than worked out per pixel.
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = (far.xyz - uCameraPos * far.w) * sign(far.w);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() {
  float y = vDir.y * inversesqrt(dot(vDir, vDir));
  vec3 c = y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(y, 0.55)) : mix(uSkyHorizon, uSkyBottom, pow(-y, 0.35));
  fragColor = vec4(c, 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec3 world = iCenterSize.xyz + (uCamRight * aCorner.x + uCamUp * aCorner.y) * (0.5 * iCenterSize.w);
  vCorner = aCorner;
  vColor = iColor;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The square is cut to a disc with a soft rim: full alpha up to r = 0.7, half at 0.85, none from
// 1. Unlike in kLitFragment, uFog.x and uFog.y are the distances where fog starts and ends, and
// uFog.z only switches it on: 50 and 150 give 0.5 at a distance of 100.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.7, 1.0, r));
  if (a <= 0.003) discard;
  vec3 c = vColor.rgb;
  if (uFog.z > 0.0) {
    float f = clamp((distance(vWorld, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c = mix(c, uFogColor, f);
  }
  fragColor = vec4(c, a);
}
)";

}  // namespace engine::shaders
