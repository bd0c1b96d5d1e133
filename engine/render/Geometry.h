#pragma once
// Rays and planes for picking and view-volume tests.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

  Ray() = default;
  Ray(glm::vec3 o, glm::vec3 d) : origin(o), direction(glm::length(d) > 0 ? glm::normalize(d) : glm::vec3(0, 0, 1)) {}
  glm::vec3 point(float distance) const { return origin + direction * distance; }
};

// The points p with dot(normal, p) + distance = 0; normal has unit length.
struct Plane {
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;

  Plane() = default;
  Plane(glm::vec3 n, float d) : normal(n), distance(d) {}
  static Plane fromNormalAndPoint(glm::vec3 n, glm::vec3 point) {
    glm::vec3 u = glm::normalize(n);
    return {u, -glm::dot(u, point)};
  }
  // From (a, b, c, d) of a x + b y + c z + d = 0, normalised.
  static Plane fromCoefficients(glm::vec4 c) {
    float len = glm::length(glm::vec3(c));
    if (len <= 0) return {};
    return {glm::vec3(c) / len, c.w / len};
  }

  float signedDistance(glm::vec3 p) const { return glm::dot(normal, p) + distance; }
  bool isOnPositiveSide(glm::vec3 p) const { return signedDistance(p) > 0; }

  // Distance along the ray to the plane in `enter`. False when the ray is parallel (enter = 0)
  // or meets the plane behind its origin (enter < 0, the distance backwards).
  bool raycast(const Ray& ray, float& enter) const {
    float along = glm::dot(ray.direction, normal);
    float from = -glm::dot(ray.origin, normal) - distance;
    if (along > -1e-7f && along < 1e-7f) {
      enter = 0.0f;
      return false;
    }
    enter = from / along;
    return enter > 0.0f;
  }
};

}  // namespace engine
