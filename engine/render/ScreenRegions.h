#pragma once
// Where on the screen a mesh and its shadow can draw, and the regions of a kept frame that must be
// drawn again. Plain maths, no GPU.
#include <array>
#include <cstddef>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// Pixels [x0, x1) x [y0, y1), rows counted from the bottom as GL does. Empty when x0 >= x1 or y0 >= y1.
struct ScreenRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
  bool overlaps(const ScreenRect& o) const {
    return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
  }
  ScreenRect unite(const ScreenRect& o) const;
  bool operator==(const ScreenRect&) const = default;
};

// A world-space box, as its eight corners.
using BoxCorners = std::array<glm::vec3, 8>;
BoxCorners worldCorners(const glm::mat4& model, const Bounds& local);

// The pixels the box can cover through `viewProj` on a width x height screen, widened by
// `margin` pixels and clipped to the screen; the whole screen when a corner is not in front of the eye.
ScreenRect screenBounds(const glm::mat4& viewProj, const glm::vec3* points, std::size_t count, int width, int height,
                        int margin);

// The box's shadow: its world bounds widened by `reach` metres (the shadow filter's) and swept
// along `lightTravel` down to `floorY`, the lowest receiver. False when it cannot be bounded
// (a light that does not travel downwards).
bool shadowVolume(const BoxCorners& caster, glm::vec3 lightTravel, float floorY, float reach,
                  std::array<glm::vec3, 16>& out);

// A few screen rectangles: overlapping ones are merged, and past the limit the pair whose union
// grows least is merged too, so the regions stay few and each is drawn once.
class ScreenRegions {
 public:
  static constexpr std::size_t kMax = 4;
  void clear() { count_ = 0; }
  void add(const ScreenRect& rect);
  std::size_t size() const { return count_; }
  const ScreenRect& operator[](std::size_t i) const { return rects_[i]; }
  long area() const;

 private:
  void mergeOverlapping();
  std::array<ScreenRect, kMax + 1> rects_{};
  std::size_t count_ = 0;
};

}  // namespace engine
