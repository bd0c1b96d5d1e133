/*
 * Expresses the safe area as anchors, in fractions of the screen, with zero offsets so that the
 * rectangle's edges lie exactly on them.
 */
#include "StandardAssets/PanelSafeArea.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace StandardAssets {

void PanelSafeArea::Refresh() {
  Panel = object().getComponent<engine::ui::RectTransform>();
  if (!Panel) return;
  Panel->setOffsetMin({0, 0});
  Panel->setOffsetMax({0, 0});
  object().setName("pan_safeArea");
  const engine::Rect area = engine().screen().safeArea;
  // The anchors are rewritten only for an area that differs from the last one, so the repeated
  // calls cost little.
  if (area.x != LastSafeArea.x || area.y != LastSafeArea.y || area.width != LastSafeArea.width ||
      area.height != LastSafeArea.height)
    ApplySafeArea(area);
}

void PanelSafeArea::ApplySafeArea(const engine::Rect& area) {
  LastSafeArea = area;
  const engine::Screen& screen = engine().screen();
  if (screen.width <= 0 || screen.height <= 0) return;
  const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  // On a 1000 × 2000 screen, an area at (0, 100) of 1000 × 1800 gives the anchors (0, 0.05) and
  // (1, 0.95).
  Panel->anchorMin = {area.x / w, area.y / h};
  Panel->anchorMax = {(area.x + area.width) / w, (area.y + area.height) / h};
}

void PanelSafeArea::onFrame() {
  Refresh();
  setEnabled(false);
}

}  // namespace StandardAssets
