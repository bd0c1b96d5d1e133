/*
 * Turns anchors, pivot, position and size into a rectangle around the pivot and a matrix to canvas
 * units. Layout must reach a parent before its children, since layoutIn() takes the parent's
 * matrix and rectangle. Both are kept, so that setCanvasPosition() can work backwards from a
 * canvas point to anchoredPosition. Point queries and bounds use the stored results and do not see
 * field changes until the next layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size 100
// and position 0, changing the offset from -50 to -30 gives size 80 and position 10, and
// offsetMax() stays 50.
void RectTransform::setOffsetMin(glm::vec2 value) {
  glm::vec2 offset = value - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
}

// The mirror case: shifting the position by the pivot's share of the growth holds offsetMin()
// still.
void RectTransform::setOffsetMax(glm::vec2 value) {
  glm::vec2 offset = value - offsetMax();
  sizeDelta += offset;
  anchoredPosition += offset * pivot;
}

void RectTransform::stretchToParent() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(0.0f);
}

// With equal anchors the anchor box is empty and sizeDelta is the size itself. With anchors 0 and
// 1 it is a margin: in a parent 400 wide, -20 gives 380.
RectTransform::Placement RectTransform::placeIn(const UiRect& parentRect) const {
  glm::vec2 parentSize = parentRect.size();
  glm::vec2 boxMin = parentRect.min + anchorMin * parentSize;
  glm::vec2 boxMax = parentRect.min + anchorMax * parentSize;
  glm::vec2 size = (boxMax - boxMin) + sizeDelta;
  glm::vec2 anchorPoint = boxMin + (boxMax - boxMin) * pivot;
  return {anchorPoint + anchoredPosition, size};
}

// Keeps the x and y parts of the rotated axes and no translation, since the position comes from
// placeIn(). A quarter turn about z with x scale 2 sends (1, 0) to (0, 2).
glm::mat3 localLinear2D(const Transform& t) {
  glm::mat3 r = glm::mat3_cast(t.localRotation());
  glm::vec3 s = t.localScale();
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(r[0][0] * s.x, r[0][1] * s.x, 0.0f);
  m[1] = glm::vec3(r[1][0] * s.y, r[1][1] * s.y, 0.0f);
  return m;
}

void RectTransform::layoutIn(const glm::mat3& parentToCanvas, const UiRect& parentRect) {
  parentToCanvas_ = parentToCanvas;
  parentRect_ = parentRect;
  Placement p = placeIn(parentRect);
  rect_ = {-pivot * p.size, (glm::vec2(1.0f) - pivot) * p.size};
  // Read from right to left: scale and rotate about the pivot, which is the origin of rect_, move
  // to the pivot's place in the parent, then apply the parent's map.
  toCanvas_ = parentToCanvas * translation2D(p.pivotPosition) * localLinear2D(transform());
}

// Anchors and Transform are not consulted; the root acts as its own parent.
void RectTransform::layoutAsRoot(const UiRect& rect, const glm::mat3& toCanvas) {
  rect_ = rect;
  toCanvas_ = toCanvas;
  parentToCanvas_ = toCanvas;
  parentRect_ = rect;
}

UiRect RectTransform::canvasBounds() const {
  glm::vec2 corners[4] = {apply(toCanvas_, rect_.min), apply(toCanvas_, {rect_.max.x, rect_.min.y}),
                          apply(toCanvas_, rect_.max), apply(toCanvas_, {rect_.min.x, rect_.max.y})};
  // Rotation or negative scale can make any corner the extreme one, so all four are compared.
  UiRect b{corners[0], corners[0]};
  for (glm::vec2 c : corners) {
    b.min = glm::min(b.min, c);
    b.max = glm::max(b.max, c);
  }
  return b;
}

bool RectTransform::containsCanvasPoint(glm::vec2 canvasPoint) const {
  // An element scaled to zero has no inverse map and contains no point.
  if (glm::determinant(toCanvas_) == 0.0f) return false;
  return rect_.contains(apply(glm::inverse(toCanvas_), canvasPoint));
}

void RectTransform::setCanvasPosition(glm::vec2 canvasPoint) {
  if (glm::determinant(parentToCanvas_) == 0.0f) return;
  glm::vec2 inParent = apply(glm::inverse(parentToCanvas_), canvasPoint);
  Placement p = placeIn(parentRect_);
  // anchoredPosition shifts the pivot one to one in the parent's space, so adding the remaining
  // distance lands it on the point.
  anchoredPosition += inParent - p.pivotPosition;
}

void RectTransform::setScreenPosition(glm::vec2 screenPixels) {
  Canvas* canvas = object().getComponentInParent<Canvas>();
  if (canvas) canvas = canvas->rootCanvas();
  float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // At a scale factor of 2, pixel 300 is canvas unit 150.
  setCanvasPosition(screenPixels / scale);
}

}  // namespace engine::ui
