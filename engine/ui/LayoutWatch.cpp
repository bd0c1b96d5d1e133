#include "engine/ui/LayoutWatch.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

template <class Entries>
bool anyChanged(const Entries& entries) {
  for (const auto& e : entries)
    if (!(LayoutWatch::valuesOf(*e.component) == e.values)) return true;
  return false;
}

}  // namespace

LayoutWatch::RectValues LayoutWatch::valuesOf(const RectTransform& r, const Transform& t) {
  return {r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta, t.localRotation(), t.localScale()};
}

LayoutWatch::GroupValues LayoutWatch::valuesOf(const CanvasGroup& g) {
  return {g.alpha, g.blocksRaycasts, g.ignoreParentGroups};
}

LayoutWatch::CanvasValues LayoutWatch::valuesOf(const Canvas& c) {
  return {static_cast<int>(c.renderMode), c.sortingOrder, c.overrideSorting};
}

LayoutWatch::ScalerValues LayoutWatch::valuesOf(const CanvasScaler& s) {
  return {static_cast<int>(s.uiScaleMode), static_cast<int>(s.screenMatchMode), s.scaleFactor, s.matchWidthOrHeight,
          s.referenceResolution};
}

void LayoutWatch::clear() {
  rects_.clear();
  groups_.clear();
  canvases_.clear();
  scalers_.clear();
}

void LayoutWatch::note(const RectTransform& r) {
  const Transform& t = r.transform();
  rects_.push_back({&r, &t, valuesOf(r, t)});
}
void LayoutWatch::note(const CanvasGroup& g) { groups_.push_back({&g, valuesOf(g)}); }
void LayoutWatch::note(const Canvas& c) { canvases_.push_back({&c, valuesOf(c)}); }
void LayoutWatch::note(const CanvasScaler& s) { scalers_.push_back({&s, valuesOf(s)}); }

bool LayoutWatch::changed() const {
  for (const RectEntry& e : rects_)
    if (!(valuesOf(*e.rect, *e.transform) == e.values)) return true;
  return anyChanged(groups_) || anyChanged(canvases_) || anyChanged(scalers_);
}

}  // namespace engine::ui
