#pragma once
// The rectangle of an interface element, beside the object's Transform: anchors in the parent's
// rectangle, a pivot, and either a position and size or corner offsets. Layout (Canvas::layout)
// computes the rectangle and the map to canvas units; the Transform's local scale (and rotation about
// z) scales the drawn rectangle about the pivot, so popups grow panels by scaling them.
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UiChanges.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};         // lower-left anchor, as a share of the parent's rectangle
  glm::vec2 anchorMax{0.5f};         // upper-right anchor
  glm::vec2 pivot{0.5f};             // point of the rectangle that sits at the position, 0..1
  glm::vec2 anchoredPosition{0.0f};  // pivot relative to the anchor point, canvas units
  glm::vec2 sizeDelta{100.0f};       // size minus the anchor box's size

  // Corners relative to the anchor box's corners (lower left, upper right).
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  void setOffsetMin(glm::vec2 value);
  void setOffsetMax(glm::vec2 value);
  // Anchors to the parent's corners with no offsets: the element fills its parent.
  void stretchToParent();

  // Where the pivot lands and how big the rectangle is inside a parent rectangle (parent's space).
  struct Placement {
    glm::vec2 pivotPosition;
    glm::vec2 size;
  };
  Placement placeIn(const UiRect& parentRect) const;

  // ---- computed by the last layout ----
  // The rectangle relative to the pivot, before the Transform's scale.
  const UiRect& rect() const { return rect_; }
  // Maps points of rect() to canvas units (origin lower left of the canvas, y up).
  const glm::mat3& toCanvas() const { return toCanvas_; }
  // The scaled rectangle's bounds in canvas units.
  UiRect canvasBounds() const;
  bool containsCanvasPoint(glm::vec2 canvasPoint) const;
  // Moves the pivot to a point of the canvas (as found by the last layout) by setting the position.
  void setCanvasPosition(glm::vec2 canvasPoint);
  // Moves the pivot to a screen point (pixels, origin lower left, as camera projections give them).
  void setScreenPosition(glm::vec2 screenPixels);

  // Layout steps (Canvas::layout calls them).
  void layoutIn(const glm::mat3& parentToCanvas, const UiRect& parentRect);
  void layoutAsRoot(const UiRect& rect, const glm::mat3& toCanvas);

  static void describe(Fields<RectTransform>& f) {
    f("anchorMin", &RectTransform::anchorMin)("anchorMax", &RectTransform::anchorMax)("pivot", &RectTransform::pivot)(
        "anchoredPosition", &RectTransform::anchoredPosition)("sizeDelta", &RectTransform::sizeDelta);
  }

 protected:
  // Showing, hiding or removing it moves what is laid out.
  void onEnabled() override { noteLayoutChange(); }
  void onDisabled() override { noteLayoutChange(); }
  void onDestroyed() override { noteLayoutChange(); }

 private:
  UiRect rect_;
  glm::mat3 toCanvas_{1.0f};
  glm::mat3 parentToCanvas_{1.0f};
  UiRect parentRect_;
};

// The 2D part of a Transform's local rotation and scale.
glm::mat3 localLinear2D(const Transform& t);

}  // namespace engine::ui
