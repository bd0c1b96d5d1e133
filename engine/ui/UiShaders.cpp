#include "engine/ui/UiShaders.h"

namespace engine::ui {

// The version line (desktop or ES) comes from GlProgram.

const char* const kShapeVertexShader = R"(
uniform mat4 uMvp;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec4 aFill;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  vFill = aFill;
  gl_Position = uMvp * vec4(aPosition, 0.0, 1.0);
}
)";

// Rounded rectangles and rings by their signed distance, radial fills by angle (built apart, with
// SHAPE_RADIAL, for the draws that have one); both edges are smoothed over one pixel (fwidth), so
// shapes stay clean at every scale.
const char* const kShapeFragmentShader = R"(
precision mediump float;
uniform sampler2D uTex;
uniform int uKind;  // 0 untextured, 1 RGBA image (rows from the top)
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec4 vFill;
out vec4 fragColor;

float roundedBox(vec2 p, vec2 halfSize, float r) {
  vec2 q = abs(p) - halfSize + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  vec4 c = vColor;
  if (uKind == 1) c *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
  float coverage = 1.0;
  if (vShape.z > 0.0 || vShape.w > 0.0) {
    float d = roundedBox(vLocal, vShape.xy, vShape.z);
    float aa = max(fwidth(d), 1e-4);
    coverage = clamp(0.5 - d / aa, 0.0, 1.0);
    if (vShape.w > 0.0) coverage *= clamp(0.5 + (d + vShape.w) / aa, 0.0, 1.0);
  }
#if defined(SHAPE_RADIAL)
  if (vFill.x != 0.0) {
    const float TAU = 6.28318530718;
    float a = atan(vLocal.y, vLocal.x) - vFill.z;
    if (vFill.x < 0.0) a = -a;
    a = mod(a, TAU);
    float edge = vFill.y * TAU;
    float px = max(fwidth(a), 1e-4);
    coverage *= vFill.y >= 1.0 ? 1.0 : clamp((edge - a) / px + 0.5, 0.0, 1.0);
  }
#endif
  c.a *= coverage;
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

// One quad a glyph, drawn once per layer: 0 the outline, 1 the shadow, 2 the text.
// The outline grows the quad round the glyph (and over the shadow when it outlines the shadow too);
// the shadow moves it (and grows it when it is the outlined text's shadow).
const char* const kTextVertexShader = R"(
uniform mat4 uMvp;           // canvas units to clip space
uniform mat3 uToCanvas;      // the text's rectangle space to canvas units
uniform float uPixelsPerUnit;
uniform int uSnap;
uniform int uLayer;
uniform vec2 uOutlineWidth;  // text units
uniform vec2 uShadowOffset;  // text units; zero without a shadow
uniform int uOutlineFirst;
uniform float uAaUnits;      // one pixel in text units: room for the smoothed edge
uniform vec2 uCoverageUvPerUnit;
uniform vec2 uDistanceUvPerUnit;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aDistanceUv;
layout(location = 4) in vec4 aDistanceCell;
layout(location = 5) in vec2 aLineStart;
out vec2 vUv;
out vec2 vDistanceUv;
flat out vec4 vDistanceCell;
void main() {
  int layer = uLayer;
  vec2 grow = vec2(0.0);
  vec2 shift = vec2(0.0);
  vec2 margin = uOutlineWidth + vec2(uAaUnits);
  if (layer == 0) {
    grow = aCorner * margin;
    if (uOutlineFirst == 0)
      grow += mix(min(uShadowOffset, vec2(0.0)), max(uShadowOffset, vec2(0.0)), step(0.0, aCorner));
  } else if (layer == 1) {
    shift = uShadowOffset;
    if (uOutlineFirst != 0) grow = aCorner * margin;
  }
  vUv = aUv + grow * uCoverageUvPerUnit;
  vDistanceUv = aDistanceUv + grow * uDistanceUvPerUnit;
  vDistanceCell = aDistanceCell;
  vec2 p = (uToCanvas * vec3(aPosition + grow + shift, 1.0)).xy;
  if (uSnap != 0) {
    vec2 start = (uToCanvas * vec3(aLineStart, 1.0)).xy * uPixelsPerUnit;
    p += (floor(start + 0.5) - start) / uPixelsPerUnit;
  }
  gl_Position = uMvp * vec4(p, 0.0, 1.0);
}
)";

// The text from its coverage atlas; outlines from the distance atlas, as the shape grown by the
// outline width (an ellipse's reach when the width differs each way), smoothed over one pixel.
// Built once per layer kind, so that a software rasteriser, which runs every branch of a shader
// for every pixel, runs only the layer's own work:
//   TEXT_FILL             the coverage atlas in uColor (the text, or a shadow cast by the text)
//   TEXT_OUTLINE          the outline (with TEXT_OUTLINE_OF_SHADOW also the outline of the shadow)
//   TEXT_OUTLINED_SHADOW  the shadow of the outlined text
const char* const kTextFragmentShader = R"(
precision highp float;
uniform sampler2D uCoverage;
uniform sampler2D uDistance;
uniform vec4 uColor;
uniform vec4 uShadowColor;
uniform vec3 uOutlineRgb;
uniform float uOutlineAlpha;
uniform float uOutlineOfShadowAlpha;
uniform float uShadowOfOutlineAlpha;
uniform vec2 uOutlineTexels;     // outline width in distance texels, each way
uniform vec2 uShadowDistanceUv;  // the shadow's offset in the distance atlas
uniform vec2 uDistanceTexel;     // one texel of the distance atlas
uniform vec2 uDistanceDecode;    // a texel v is x - v * y texels from the edge
in vec2 vUv;
in vec2 vDistanceUv;
flat in vec4 vDistanceCell;
out vec4 fragColor;

float distanceAt(vec2 uv) {
  if (vDistanceCell.z <= vDistanceCell.x) return 1e4;
  uv = clamp(uv, vDistanceCell.xy + 0.5 * uDistanceTexel, vDistanceCell.zw - 0.5 * uDistanceTexel);
  return uDistanceDecode.x - texture(uDistance, uv).r * uDistanceDecode.y;
}

float grown(float d) {
  float w = uOutlineTexels.x;
  if (uOutlineTexels.x != uOutlineTexels.y) {
    vec2 g = vec2(dFdx(d), dFdy(d));
    float len = length(g);
    if (len > 0.0) w = length(uOutlineTexels * (g / len));
  }
  return clamp((w - d) / max(fwidth(d), 1e-3) + 0.5, 0.0, 1.0);
}

float inside(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-3), 0.0, 1.0); }
float either(float a, float b) { return 1.0 - (1.0 - a) * (1.0 - b); }

void main() {
  vec4 c;
#if defined(TEXT_FILL)
  c = vec4(uColor.rgb, uColor.a * texture(uCoverage, vUv).r);
#elif defined(TEXT_OUTLINED_SHADOW)
  float d = distanceAt(vDistanceUv);
  c = vec4(uShadowColor.rgb, either(uShadowOfOutlineAlpha * grown(d), uShadowColor.a * inside(d)));
#else
  float a = uOutlineAlpha * grown(distanceAt(vDistanceUv));
#if defined(TEXT_OUTLINE_OF_SHADOW)
  a = either(a, uOutlineOfShadowAlpha * grown(distanceAt(vDistanceUv - uShadowDistanceUv)));
#endif
  c = vec4(uOutlineRgb, a);
#endif
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

}  // namespace engine::ui
