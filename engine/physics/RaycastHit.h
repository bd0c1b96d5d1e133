#pragma once
// What a ray or sphere cast hit.
#include <glm/vec3.hpp>

namespace engine {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};   // world; for a sphere cast, the contact point on the surface
  glm::vec3 normal{0.0f};  // world, unit, pointing out of the surface hit
  float distance = 0.0f;   // along the cast direction, from the origin (sphere: of its centre)
};

}  // namespace engine
