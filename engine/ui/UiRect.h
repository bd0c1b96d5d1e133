#pragma once
// An axis-aligned rectangle in canvas units (x right, y up) and the 2D affine maps of the layout.
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::ui {

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const UiRect&) const = default;
};

// Column-major 3x3 affine maps: p' = m * (p, 1).
inline glm::vec2 apply(const glm::mat3& m, glm::vec2 p) {
  glm::vec3 r = m * glm::vec3(p, 1.0f);
  return {r.x, r.y};
}
inline glm::vec2 applyLinear(const glm::mat3& m, glm::vec2 v) {
  glm::vec3 r = m * glm::vec3(v, 0.0f);
  return {r.x, r.y};
}
inline glm::mat3 translation2D(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

}  // namespace engine::ui
