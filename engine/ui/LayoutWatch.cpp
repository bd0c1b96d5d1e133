/*
 * Holds copies of the layout inputs next to pointers to the components they came from. A pass
 * calls clear() and then note() for what it reads; changed() later compares the live fields with
 * the copies. It sees only the fields in the value records, so a new layout input has to be added
 * there. The pointers are not owned, and the components must outlive their entries.
 */
#include "engine/ui/LayoutWatch.h"

#include <bit>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Bit for bit, without a branch per field: a still frame compares every rectangle, so this is the
// whole cost of the check. A NaN that stays counts as unchanged; -0 after 0 as a change, which
// only costs a layout.
std::uint64_t bitsOf(glm::vec2 v) { return std::bit_cast<std::uint64_t>(v); }
// XOR leaves zero for equal bits and OR gathers the leftovers, so the result is nonzero exactly
// when some bit differs; its size means nothing. A field added to RectValues needs its own term
// here, as this check does not use the record's operator==.
std::uint64_t differs(const LayoutWatch::RectValues& was, const RectTransform& r, const Transform& t) {
  const glm::quat q = t.localRotation();
  const glm::vec3 s = t.localScale();
  return (bitsOf(r.anchorMin) ^ bitsOf(was.anchorMin)) | (bitsOf(r.anchorMax) ^ bitsOf(was.anchorMax)) |
         (bitsOf(r.pivot) ^ bitsOf(was.pivot)) | (bitsOf(r.anchoredPosition) ^ bitsOf(was.anchoredPosition)) |
         (bitsOf(r.sizeDelta) ^ bitsOf(was.sizeDelta)) | (bitsOf({q.x, q.y}) ^ bitsOf({was.rotation.x, was.rotation.y})) |
         (bitsOf({q.z, q.w}) ^ bitsOf({was.rotation.z, was.rotation.w})) |
         (bitsOf({s.x, s.y}) ^ bitsOf({was.scale.x, was.scale.y})) |
         (std::bit_cast<std::uint32_t>(s.z) ^ std::bit_cast<std::uint32_t>(was.scale.z));
}

// These records compare by value, unlike the rectangles: 0 equals -0, and a NaN counts as changed
// at every check.
template <class Entries>
bool anyChanged(const Entries& entries) {
  for (const auto& e : entries)
    if (!(LayoutWatch::valuesOf(*e.component) == e.values)) return true;
  return false;
}

}  // namespace

// The order must match the members of RectValues: five of them are vec2, so a swapped pair would
// still compile.
LayoutWatch::RectValues LayoutWatch::valuesOf(const RectTransform& r, const Transform& t) {
  return {r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, r.sizeDelta, t.localRotation(), t.localScale()};
}

LayoutWatch::GroupValues LayoutWatch::valuesOf(const CanvasGroup& g) {
  return {g.alpha, g.blocksRaycasts, g.ignoreParentGroups};
}

// Enums are stored as int because the header only forward-declares the components.
LayoutWatch::CanvasValues LayoutWatch::valuesOf(const Canvas& c) {
  return {static_cast<int>(c.renderMode), c.sortingOrder, c.overrideSorting};
}

LayoutWatch::ScalerValues LayoutWatch::valuesOf(const CanvasScaler& s) {
  return {static_cast<int>(s.uiScaleMode), static_cast<int>(s.screenMatchMode), s.scaleFactor, s.matchWidthOrHeight,
          s.referenceResolution};
}

// Clearing a vector keeps its capacity, so later passes of similar size need no new allocations.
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

// Stops at the first difference, so only an unchanged interface pays for the full scan. With
// nothing noted it returns false.
bool LayoutWatch::changed() const {
  for (const RectEntry& e : rects_)
    if (differs(e.values, *e.rect, *e.transform)) return true;
  return anyChanged(groups_) || anyChanged(canvases_) || anyChanged(scalers_);
}

}  // namespace engine::ui
