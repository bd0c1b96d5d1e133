#pragma once
// The interface's frame work: lays out every canvas, finds the topmost element that catches the first
// touch, delivers press, release and click, keeps the input field's focus and feeds the floating
// joystick. It runs as an input stage (step 2 of the frame), so the frame's callbacks and physics
// steps already see this frame's clicks and stick.
//
// Construct one per engine (the app does; tests too); canvases find it as a service.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"

namespace engine::ui {

class Canvas;
class Graphic;
class InputField;
class FloatingJoystick;

// What lies under a screen point.
struct UiHit {
  Graphic* graphic = nullptr;        // topmost catching graphic, null when none
  SceneObject* element = nullptr;    // the object that handles it: nearest with a pointer handler, else the graphic's
  explicit operator bool() const { return graphic != nullptr; }
};

class UiSystem : public InputStage {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem* of(Engine& engine) { return engine.service<UiSystem>(); }
  Engine& engine() const { return engine_; }

  void processInput() override;

  // Lays out every canvas for the current screen when anything it depends on changed since the
  // last pass (screen size, hierarchy, a value the pass read, an element shown, hidden or removed);
  // otherwise does nothing. The input stage calls it for hit-testing and the renderer before
  // drawing, so a frame lays out once: where the frame's callbacks changed the interface, at the
  // draw, and the next frame's touches test what was drawn.
  void layout();
  // Root and nested canvases with their own sort order, lowest first (ties: the order enabled).
  const std::vector<Canvas*>& drawOrder() const { return drawOrder_; }
  // The topmost catching element of the overlays under a pointer point (pixels, origin top left).
  // World-space canvases catch no touches.
  UiHit raycast(glm::vec2 pointerPixels);

  // ---- focus of the one-line input field ----
  InputField* focusedField() const { return focused_; }
  void setFocus(InputField* field);   // null: nothing focused; the old field ends its edit
  bool wantsTextInput() const { return focused_ != nullptr; }

  // ---- registration (components call these when enabled and disabled) ----
  void addCanvas(Canvas& c);
  void removeCanvas(Canvas& c);
  void addJoystick(FloatingJoystick& j);
  void removeJoystick(FloatingJoystick& j);

  // Counts layout passes run; a graphic whose layoutSerial() equals it was placed by the last one.
  long layoutSerial() const { return serial_; }

 private:
  bool layoutNeeded() const;
  UiHit hitAt(glm::vec2 pointerPixels) const;
  bool isPlaced(const Graphic* g) const;
  void deliverDown(const UiHit& hit);
  void deliverUpAndClick();
  void startJoystick(glm::vec2 pointerPixels);

  Engine& engine_;
  std::vector<Canvas*> canvases_;   // enabled canvases, in the order enabled
  std::vector<Canvas*> drawOrder_;
  std::vector<Canvas*> laidOut_;    // the roots the last pass placed
  std::uint64_t seenChanges_ = 0;   // layoutChangeCount() after the last pass
  std::uint64_t seenHierarchy_ = 0;
  int seenWidth_ = -1, seenHeight_ = -1;
  std::vector<FloatingJoystick*> joysticks_;
  long serial_ = 0;

  UiHit pressed_;
  FloatingJoystick* activeJoystick_ = nullptr;
  InputField* focused_ = nullptr;
};

}  // namespace engine::ui
