#include "engine/render/Shaders.h"

namespace engine::shaders {

const char* shaderHeader(bool desktop) {
  return desktop ? "#version 330 core\n"
                 : "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
}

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
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;       // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;

out vec4 vColor;
out vec2 vUv;
out vec3 vEmissive;
out vec4 vShadowPos;
out vec3 vAmbient;
out vec3 vDirect;   // the sun's light before shadowing
out float vDepth;   // along the view direction: exact under interpolation, unlike distance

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
  vAmbient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
  vDirect = uLightColor * max(dot(normal, uLightDir), 0.0);
  vDepth = dot(world.xyz - uCameraPos, uCameraForward);
  vColor = aColor * iColor;
  vUv = aUv;
  vEmissive = iEmissive.rgb;
  vShadowPos = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vEmissive;
in vec4 vShadowPos;
in vec3 vAmbient;
in vec3 vDirect;
in float vDepth;

uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec3 uFog;            // start, end, on (0 or 1)
uniform float uShadowStrength;  // 0 when this batch receives no shadow

out vec4 fragColor;

float shadowVisibility() {
  vec3 c = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  // One bilinear comparison (a 2 × 2 texel blend): software rasterisers pay for every tap.
  float lit = texture(uShadowMap, vec3(c.xy, c.z - 0.0015));
  // Fade out towards the map's border so the shadow's reach shows no edge.
  vec2 e = abs(c.xy * 2.0 - 1.0);
  return mix(lit, 1.0, smoothstep(0.85, 1.0, max(e.x, e.y)));
}

void main() {
#ifdef TEXTURED
  vec4 albedo = vColor * texture(uTexture, vUv);
#else
  vec4 albedo = vColor;
#endif
  float visibility = 1.0;
  if (uShadowStrength > 0.0 && dot(vDirect, vDirect) > 0.0) visibility = 1.0 - uShadowStrength * (1.0 - shadowVisibility());
  vec3 color = albedo.rgb * (vAmbient + vDirect * visibility) + vEmissive;
  if (uFog.z > 0.0) color = mix(color, uFogColor, clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0));
  fragColor = vec4(color, albedo.a);
}
)";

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

const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  // One triangle over the whole screen, at the far plane.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  vec3 c = dir.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(dir.y, 0.55)) : mix(uSkyHorizon, uSkyBottom, pow(-dir.y, 0.35));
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
