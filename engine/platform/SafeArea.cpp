/*
 * Reads a simulated safe area from text and fills in a Screen whose safe area stays within its
 * bounds. parseSafeArea() knows nothing of the window, so a rectangle too large for it passes
 * there and is clipped by updateScreen().
 */
#include "engine/platform/SafeArea.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine::platform {

std::optional<Rect> parseSafeArea(std::string_view text, std::string& error) {
  float v[4];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    auto [next, ec] = std::from_chars(p, end, v[i]);
    // from_chars skips no spaces, so "0, 0,10,10" fails at the second number. It does accept "inf"
    // and "nan", which the finite test refuses.
    if (ec != std::errc() || !std::isfinite(v[i])) {
      error = "safe area \"" + std::string(text) + "\": expected x,y,width,height in pixels";
      return std::nullopt;
    }
    p = next;
    if (i < 3) {
      if (p == end || *p != ',') {
        error = "safe area \"" + std::string(text) + "\": expected four numbers separated by commas";
        return std::nullopt;
      }
      ++p;
    }
  }
  if (p != end) {
    error = "safe area \"" + std::string(text) + "\": unexpected text after the fourth number";
    return std::nullopt;
  }
  if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0) {
    error = "safe area \"" + std::string(text) + "\": x and y must be 0 or more, width and height more than 0";
    return std::nullopt;
  }
  return Rect{v[0], v[1], v[2], v[3]};
}

void updateScreen(Screen& screen, int widthPx, int heightPx, float dpiScale, const std::optional<Rect>& simulated) {
  screen.width = std::max(widthPx, 1);
  screen.height = std::max(heightPx, 1);
  screen.dpiScale = dpiScale > 0 ? dpiScale : 1.0f;
  const auto w = static_cast<float>(screen.width);
  const auto h = static_cast<float>(screen.height);
  if (!simulated) {
    screen.safeArea = Rect{0, 0, w, h};
    return;
  }
  // Edges are clamped before the size is taken: x 900 and width 200 on a screen 1000 wide give
  // edges 900 and 1000, so width 100. A rectangle wholly outside ends up with no area.
  float x0 = std::clamp(simulated->x, 0.0f, w), y0 = std::clamp(simulated->y, 0.0f, h);
  float x1 = std::clamp(simulated->x + simulated->width, 0.0f, w);
  float y1 = std::clamp(simulated->y + simulated->height, 0.0f, h);
  screen.safeArea = Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::platform
