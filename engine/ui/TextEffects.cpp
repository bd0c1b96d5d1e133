#include "engine/ui/TextEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ui {

void Shadow::addCopy(const std::vector<UiVertex>& source, glm::vec2 offset, std::vector<UiVertex>& out) const {
  for (const UiVertex& v : source) {
    UiVertex c = v;
    c.position += offset;
    c.color = {effectColor.r, effectColor.g, effectColor.b, effectColor.a * (useGraphicAlpha ? v.color.a : 1.0f)};
    out.push_back(c);
  }
}

void Shadow::apply(std::vector<UiVertex>& vertices, float) const {
  source_ = vertices;
  vertices.clear();
  addCopy(source_, effectDistance, vertices);
  vertices.insert(vertices.end(), source_.begin(), source_.end());
}

void Outline::apply(std::vector<UiVertex>& vertices, float pixelsPerUnit) const {
  source_ = vertices;
  vertices.clear();
  glm::vec2 d = glm::abs(effectDistance);
  float radiusPixels = std::max(d.x, d.y) * pixelsPerUnit;
  // Neighbouring copies no more than ~1.5 px apart along the ring.
  int count = std::clamp(static_cast<int>(std::ceil(2.0f * std::numbers::pi_v<float> * radiusPixels / 1.5f)), 8, 32);
  count = (count + 3) / 4 * 4;  // keep the four axis directions exact
  int rings = radiusPixels > 3.0f ? 2 : 1;
  for (int ring = rings; ring >= 1; --ring) {
    float share = static_cast<float>(ring) / static_cast<float>(rings);
    for (int i = 0; i < count; ++i) {
      float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
      addCopy(source_, glm::vec2(std::cos(a) * d.x, std::sin(a) * d.y) * share, vertices);
    }
  }
  vertices.insert(vertices.end(), source_.begin(), source_.end());
}

}  // namespace engine::ui
