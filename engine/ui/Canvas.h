#pragma once
// The root of an interface: a screen-space overlay drawn over the 3D scene in its sort order, or a
// world-space panel placed by its object's Transform (health bars, gauges). A canvas below another
// one with overrideSorting draws, and catches touches, in its own sort order.
//
// Canvas units: origin at the lower left, y up. An overlay is screen size ÷ scale factor units big
// (the scale factor comes from the CanvasScaler on the same object); a world-space canvas is as big
// as its RectTransform says and its Transform maps the units into the scene.
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "engine/ui/LayoutWatch.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
inline std::span<const char* const> enumNames(RenderMode) {
  static const char* const n[] = {"screenSpaceOverlay", "worldSpace"};
  return n;
}

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;          // higher draws later, on top
  bool overrideSorting = false;  // a nested canvas: draw in its own sortingOrder
  float pixelsPerUnit = 4.0f;    // world space: texture pixels per canvas unit for texts
  Component* worldCamera = nullptr;  // the camera the game names for this canvas; overlays ignore it

  bool isRootCanvas() const;     // no enabled canvas above it
  Canvas* rootCanvas();          // the topmost enabled canvas at or above this one
  bool isWorldSpace() const;     // of the root canvas

  // ---- from the last layout ----
  float scaleFactor() const { return scale_; }  // pixels per canvas unit (overlays)
  glm::vec2 size() const { return size_; }      // canvas units
  int effectiveSortingOrder() const { return sortOrder_; }
  // Graphics in draw order: parents before children, siblings in order, components in order.
  const std::vector<Graphic*>& graphics() const { return graphics_; }
  // Nested canvases with their own sort order found below this root in the last layout.
  const std::vector<Canvas*>& nestedCanvases() const { return nested_; }
  // The Transform's world matrix of a world-space canvas (canvas units to the scene).
  glm::mat4 worldMatrix() const;

  // Pointer pixels (origin top left) to canvas units of an overlay.
  glm::vec2 pointerToCanvas(glm::vec2 pointerPixels, const Screen& screen) const;

  // Places every active element below a root canvas and rebuilds the draw lists. `serial` marks
  // the graphics placed in this pass.
  void layout(const Screen& screen, long serial);
  // A value the last layout of this root read has changed since (see LayoutWatch).
  bool layoutInputsChanged() const { return watch_.changed(); }

  static void describe(Fields<Canvas>& f) {
    f("renderMode", &Canvas::renderMode)("sortingOrder", &Canvas::sortingOrder)(
        "overrideSorting", &Canvas::overrideSorting)("pixelsPerUnit", &Canvas::pixelsPerUnit)(
        "worldCamera", &Canvas::worldCamera);
  }

 protected:
  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;

 private:
  struct Branch {
    glm::mat3 toCanvas;
    UiRect rect;
    float alpha;
    bool blocks;
    Canvas* target;
  };
  void visit(SceneObject& object, Branch branch, bool isRoot, long serial);

  float scale_ = 1.0f;
  glm::vec2 size_{0.0f};
  int sortOrder_ = 0;
  std::vector<Graphic*> graphics_;
  std::vector<Canvas*> nested_;
  LayoutWatch watch_;
};

}  // namespace engine::ui
