/*
 * Reduces boxes in the world to pixel rectangles and keeps a short list of those rectangles
 * disjoint. Eight corners from worldCorners can go straight to screenBounds, or through
 * shadowVolume, whose sixteen points screenBounds takes just as well, since it reads a pointer and
 * a count. Where a bound can't be trusted the answer errs large: the whole screen, or false from
 * shadowVolume. ScreenRegions::add restores two rules before it returns: no two rectangles
 * overlap, and at most kMax remain.
 */
#include "engine/render/ScreenRegions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

ScreenRect ScreenRect::unite(const ScreenRect& o) const {
  // An empty rectangle adds nothing; without these two tests a default one at 0,0 would stretch
  // the union to the origin.
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

BoxCorners worldCorners(const glm::mat4& model, const Bounds& local) {
  BoxCorners out;
  // Bits 0, 1 and 2 of i pick max over min for x, y and z: i = 5 is max x, min y, max z.
  for (int i = 0; i < 8; ++i) {
    glm::vec3 p((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                (i & 4) ? local.max.z : local.min.z);
    out[static_cast<std::size_t>(i)] = glm::vec3(model * glm::vec4(p, 1.0f));
  }
  return out;
}

ScreenRect screenBounds(const glm::mat4& viewProj, const glm::vec3* points, std::size_t count, int width, int height,
                        int margin) {
  const ScreenRect whole{0, 0, width, height};
  float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
  for (std::size_t i = 0; i < count; ++i) {
    glm::vec4 c = viewProj * glm::vec4(points[i], 1.0f);
    // Behind the eye or close to its plane the projection folds over: no bound worth having.
    if (!(c.w > 1e-3f)) return whole;
    float x = (c.x / c.w * 0.5f + 0.5f) * static_cast<float>(width);
    float y = (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(height);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  // With no points the start values cancel to a finite sum, so count needs its own test.
  if (count == 0 || !std::isfinite(minX + maxX + minY + maxY)) return whole;
  // Clamped before the cast, because converting a float beyond int's range is undefined. For x
  // from 10.4 to 20.2 and a margin of 2, the columns are [8, 23).
  auto clampTo = [](float v, int hi) { return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(hi) + 1.0f)); };
  ScreenRect r{clampTo(std::floor(minX), width) - margin, clampTo(std::floor(minY), height) - margin,
               clampTo(std::ceil(maxX), width) + margin, clampTo(std::ceil(maxY), height) + margin};
  r.x0 = std::max(r.x0, 0);
  r.y0 = std::max(r.y0, 0);
  r.x1 = std::min(r.x1, width);
  r.y1 = std::min(r.y1, height);
  return r;
}

bool shadowVolume(const BoxCorners& caster, glm::vec3 lightTravel, float floorY, float reach,
                  std::array<glm::vec3, 16>& out) {
  if (!(lightTravel.y < -1e-3f) || !std::isfinite(floorY)) return false;
  glm::vec3 lo = caster[0], hi = caster[0];
  for (const glm::vec3& p : caster) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  lo -= glm::vec3(reach);
  hi += glm::vec3(reach);
  for (int i = 0; i < 8; ++i) {
    glm::vec3 p((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    out[static_cast<std::size_t>(i)] = p;
    // Receivers lie no lower than the floor, so a shadow travels no further than down to it.
    float t = std::max(0.0f, (p.y - floorY) / -lightTravel.y);
    // From y = 5 over a floor at 1, with lightTravel.y = -0.5, t is 8 and the point drops 4. A
    // corner already below the floor has t = 0 and stays put.
    out[static_cast<std::size_t>(i) + 8] = p + lightTravel * t;
  }
  return true;
}

void ScreenRegions::add(const ScreenRect& rect) {
  if (rect.empty()) return;
  // The array has kMax + 1 slots, so this write fits even when the list is full.
  rects_[count_++] = rect;
  mergeOverlapping();
  if (count_ <= kMax) return;
  // One too many: merge the pair whose union adds the least area.
  std::size_t bestA = 0, bestB = 1;
  long bestGrowth = std::numeric_limits<long>::max();
  for (std::size_t a = 0; a < count_; ++a)
    for (std::size_t b = a + 1; b < count_; ++b) {
      // Pixels the union would cover that neither rectangle does: two 10 x 10 squares side by side
      // with a gap of 10 give 300 - 200 = 100.
      long growth = rects_[a].unite(rects_[b]).area() - rects_[a].area() - rects_[b].area();
      if (growth < bestGrowth) {
        bestGrowth = growth;
        bestA = a;
        bestB = b;
      }
    }
  rects_[bestA] = rects_[bestA].unite(rects_[bestB]);
  rects_[bestB] = rects_[--count_];
  // The grown rectangle may now reach others.
  mergeOverlapping();
}

void ScreenRegions::mergeOverlapping() {
  // Each merge restarts the scan, as the union can overlap rectangles already passed; it ends
  // because every merge lowers count_.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t a = 0; a < count_ && !merged; ++a)
      for (std::size_t b = a + 1; b < count_ && !merged; ++b)
        if (rects_[a].overlaps(rects_[b])) {
          rects_[a] = rects_[a].unite(rects_[b]);
          rects_[b] = rects_[--count_];
          merged = true;
        }
  }
}

// No pixel is counted twice, since add leaves the rectangles disjoint.
long ScreenRegions::area() const {
  long sum = 0;
  for (std::size_t i = 0; i < count_; ++i) sum += rects_[i].area();
  return sum;
}

}  // namespace engine
