#include "engine/ui/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine::ui {
namespace {

constexpr float kFar = std::numeric_limits<float>::infinity();

// How far the centre of a pixel with coverage a lies outside a straight edge whose inward normal
// is g (unit length): an edge cuts the pixel square so that the part inside has area a.
float edgeOffset(glm::vec2 g, float a) {
  if (g.x == 0.0f || g.y == 0.0f) return 0.5f - a;
  glm::vec2 n = glm::abs(g);
  if (n.x < n.y) std::swap(n.x, n.y);
  float a1 = 0.5f * n.y / n.x;
  if (a < a1) return 0.5f * (n.x + n.y) - std::sqrt(2.0f * n.x * n.y * a);
  if (a < 1.0f - a1) return (0.5f - a) * n.x;
  return -0.5f * (n.x + n.y) + std::sqrt(2.0f * n.x * n.y * (1.0f - a));
}

}  // namespace

void signedDistances(const std::uint8_t* coverage, int width, int height, std::vector<float>& out) {
  const auto count = static_cast<size_t>(width) * static_cast<size_t>(height);
  out.assign(count, kFar);
  if (count == 0) return;
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return static_cast<float>(coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]) / 255.0f;
  };
  // Each pixel's nearest edge point found so far (pixel units, origin at the image's top left).
  std::vector<glm::vec2> nearest(count, glm::vec2(kFar));
  auto offer = [&](size_t i, glm::vec2 centre, glm::vec2 point) {
    float d = glm::length(point - centre);
    if (d < out[i]) {
      out[i] = d;
      nearest[i] = point;
    }
  };

  // Seeds: the edge inside partly covered pixels, and halfway between a full and an empty neighbour.
  constexpr float kSqrt2 = 1.41421356f;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      float a = at(x, y);
      if (a > 0.0f && a < 1.0f) {
        glm::vec2 g((at(x + 1, y - 1) + kSqrt2 * at(x + 1, y) + at(x + 1, y + 1)) -
                        (at(x - 1, y - 1) + kSqrt2 * at(x - 1, y) + at(x - 1, y + 1)),
                    (at(x - 1, y + 1) + kSqrt2 * at(x, y + 1) + at(x + 1, y + 1)) -
                        (at(x - 1, y - 1) + kSqrt2 * at(x, y - 1) + at(x + 1, y - 1)));
        float len = glm::length(g);
        if (len > 1e-6f) {
          g /= len;
          offer(i, centre, centre + g * edgeOffset(g, a));
        } else {
          offer(i, centre, centre);
        }
      }
      const int nx[4] = {x - 1, x + 1, x, x};
      const int ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width || ny[k] >= height) continue;
        float b = at(nx[k], ny[k]);
        if ((a >= 1.0f && b <= 0.0f) || (a <= 0.0f && b >= 1.0f))
          offer(i, centre, (centre + glm::vec2(static_cast<float>(nx[k]) + 0.5f, static_cast<float>(ny[k]) + 0.5f)) * 0.5f);
      }
    }
  }

  // Two sweeps, each pixel taking a neighbour's edge point when it lies nearer.
  auto pass = [&](int x, int y, const int (&dx)[4], const int (&dy)[4]) {
    size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    for (int k = 0; k < 4; ++k) {
      int px = x + dx[k], py = y + dy[k];
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      size_t j = static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px);
      if (out[j] < kFar) offer(i, centre, nearest[j]);
    }
  };
  static constexpr int kBackX[4] = {-1, 0, 1, -1}, kBackY[4] = {-1, -1, -1, 0};
  static constexpr int kAheadX[4] = {1, -1, 0, 1}, kAheadY[4] = {0, 1, 1, 1};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pass(x, y, kBackX, kBackY);
  for (int y = height - 1; y >= 0; --y)
    for (int x = width - 1; x >= 0; --x) pass(x, y, kAheadX, kAheadY);

  for (size_t i = 0; i < count; ++i)
    if (coverage[i] >= 128) out[i] = -out[i];
}

}  // namespace engine::ui
