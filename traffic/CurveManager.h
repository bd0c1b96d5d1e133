#pragma once
// Quadratic curves through three points; the character's knock-back arc follows Curve.
#include <glm/vec3.hpp>

#include "engine/math/MathUtil.h"

namespace traffic {

struct CurveManager {
  // The quadratic Bezier point from a to c with control point b; t is clamped to 0..1.
  static glm::vec3 Curve(glm::vec3 a, glm::vec3 b, glm::vec3 c, float t) { return engine::quadraticBezier(a, b, c, t); }
  static glm::vec3 CurveUnclamped(glm::vec3 a, glm::vec3 b, glm::vec3 c, float t) {
    return engine::quadraticBezierUnclamped(a, b, c, t);
  }
};

}  // namespace traffic
