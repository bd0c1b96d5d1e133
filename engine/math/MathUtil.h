#pragma once

// Shared vector, rotation and easing helpers on top of GLM.
// Axes: y up, +z forward, +x right. Angles in degrees, distances in metres.

#include "engine/math/Color.h"

#include <bit>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Below this squared distance two vectors count as equal (and a vector as zero).
inline constexpr float kEpsilonSq = 9.99999944e-11f;

inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kBack{0.0f, 0.0f, -1.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kLeft{-1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kZero3{0.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kOne3{1.0f, 1.0f, 1.0f};

inline bool approxEqual(glm::vec3 a, glm::vec3 b) { return glm::dot(a - b, a - b) < kEpsilonSq; }
inline bool isZero(glm::vec3 v) { return glm::dot(v, v) < kEpsilonSq; }

// The same floats bit for bit, so a result kept from them is exactly what recomputing would give.
inline bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
inline bool sameBits(glm::vec3 a, glm::vec3 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z); }
inline bool sameBits(glm::quat a, glm::quat b) {
  return sameBits(a.w, b.w) && sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// --- Rotations -------------------------------------------------------------------------------

// Rotation whose +z axis points along `forward`, with `up` as up. A zero forward gives identity;
// a forward parallel to up still gives a rotation that points forward there.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = kUp);

// Angle between two rotations in degrees, 0 when they are (almost) the same.
float angleBetween(glm::quat a, glm::quat b);

// Turns `current` towards `target` by at most maxDegrees, along the shortest path.
glm::quat rotateTowards(glm::quat current, glm::quat target, float maxDegrees);

// Euler angles in degrees, applied z first, then x, then y: y is the heading.
glm::quat eulerRotation(glm::vec3 degrees);

// Reads eulerRotation's angles back, each in [0, 360). At pitch ±90 the roll reads 0.
glm::vec3 eulerAngles(glm::quat q);

inline glm::vec3 rightOf(glm::quat q) { return q * kRight; }
inline glm::vec3 upOf(glm::quat q) { return q * kUp; }
inline glm::vec3 forwardOf(glm::quat q) { return q * kForward; }

// Shortest signed turn from a to b in degrees, in (-180, 180].
float deltaAngle(float a, float b);

// --- Moving and easing -----------------------------------------------------------------------

// Moves by at most maxDelta along the straight line; never passes the target. A negative
// maxDelta moves away.
glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDelta);
float moveTowards(float current, float target, float maxDelta);

// NaN reads as 0, so a broken step never spreads NaN through easing.
inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Unclamped: t outside 0..1 extrapolates. Exact at t = 0 and t = 1.
inline float lerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }
inline float lerpClamped(float a, float b, float t) { return lerp(a, b, clamp01(t)); }
inline glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t) { return a * (1.0f - t) + b * t; }

// Share of the remaining gap covered this frame when easing at rate k.
inline float easeFactor(float k, float dt) { return clamp01(k * dt); }
// A frame long enough (k * dt >= 1) lands exactly on the target.
inline float easeTowards(float value, float target, float k, float dt) {
  return lerp(value, target, easeFactor(k, dt));
}
inline glm::vec3 easeTowards(glm::vec3 value, glm::vec3 target, float k, float dt) {
  return lerp(value, target, easeFactor(k, dt));
}

// Where v lies between a and b, clamped to 0..1; 0 when a == b.
inline float inverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

// Quadratic Bezier from a to c with control point b; t is clamped to 0..1.
glm::vec3 quadraticBezier(glm::vec3 a, glm::vec3 b, glm::vec3 c, float t);
// The same curve extrapolated for t outside 0..1.
glm::vec3 quadraticBezierUnclamped(glm::vec3 a, glm::vec3 b, glm::vec3 c, float t);

}  // namespace engine
