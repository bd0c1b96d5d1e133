#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {
namespace {

// Below this cosine of the pitch the yaw and roll axes coincide (gimbal lock). It balances the
// read-back noise of a float rotation (~6e-8 / cos) against the roll folded into yaw (~cos).
constexpr double kGimbalCos = 1e-4;

float wrap360(double degrees) {
  double w = std::fmod(degrees, 360.0);
  if (w < 0.0) w += 360.0;
  float f = static_cast<float>(w);
  if (f >= 360.0f || f == 0.0f) f = 0.0f;  // rounding up to 360, and -0
  return f;
}

}  // namespace

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
  if (isZero(forward)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  glm::vec3 f = glm::normalize(forward);
  glm::vec3 right = glm::cross(up, f);
  // Up gives no roll when forward lies along it: take the shortest turn from +z instead.
  if (isZero(right)) return glm::normalize(glm::rotation(kForward, f));
  right = glm::normalize(right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(f, right), f)));
}

float angleBetween(glm::quat a, glm::quat b) {
  float d = std::abs(glm::dot(a, b));
  if (d > 0.999999f) return 0.0f;
  return glm::degrees(2.0f * std::acos(std::min(d, 1.0f)));
}

glm::quat rotateTowards(glm::quat current, glm::quat target, float maxDegrees) {
  float a = angleBetween(current, target);
  if (a == 0.0f) return target;
  // glm::slerp flips the target's sign when needed, so this is the short way round.
  return glm::normalize(glm::slerp(current, target, std::min(1.0f, maxDegrees / a)));
}

glm::quat eulerRotation(glm::vec3 degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

glm::vec3 eulerAngles(glm::quat q) {
  // For R = Ry * Rx * Rz: forward = (cx sy, -sx, cx cy), right.y = sz cx, up.y = cz cx.
  glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));
  glm::dvec3 right = m[0], up = m[1], forward = m[2];
  double cosPitch = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  double pitch = std::atan2(-forward.y, cosPitch);
  double yaw = 0.0, roll = 0.0;
  if (cosPitch > kGimbalCos) {
    yaw = std::atan2(forward.x, forward.z);
    roll = std::atan2(right.y, up.y);
  } else {
    // Looking straight up or down: put the whole turn into the heading, roll 0.
    yaw = std::atan2(-right.z, right.x);
  }
  return {wrap360(glm::degrees(pitch)), wrap360(glm::degrees(yaw)), wrap360(glm::degrees(roll))};
}

float deltaAngle(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  else if (d <= -180.0f) d += 360.0f;
  return d;
}

glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
  glm::vec3 delta = target - current;
  float distance = glm::length(delta);
  if (distance == 0.0f || (maxDelta >= 0.0f && distance <= maxDelta)) return target;
  return current + delta * (maxDelta / distance);
}

float moveTowards(float current, float target, float maxDelta) {
  float delta = target - current;
  float distance = std::abs(delta);
  if (distance == 0.0f || (maxDelta >= 0.0f && distance <= maxDelta)) return target;
  return current + (delta > 0.0f ? maxDelta : -maxDelta);
}

glm::vec3 quadraticBezierUnclamped(glm::vec3 a, glm::vec3 b, glm::vec3 c, float t) {
  // Repeated linear interpolation (de Casteljau): exact at both ends.
  return lerp(lerp(a, b, t), lerp(b, c, t), t);
}

glm::vec3 quadraticBezier(glm::vec3 a, glm::vec3 b, glm::vec3 c, float t) {
  return quadraticBezierUnclamped(a, b, c, clamp01(t));
}

}  // namespace engine
