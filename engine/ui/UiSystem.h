#pragma once
// The interface's frame work: lays out every canvas, finds the topmost element that catches the first
// touch, delivers press, release and click, keeps the input field's focus and feeds the floating
// joystick. It runs as an input stage (step 2 of the frame), so the frame's callbacks and physics
// steps already see this frame's clicks and stick.
//
// Construct one per engine (the app does; tests too); canvases find it as a service.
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

  // Lays out every canvas for the current screen. Cheap to repeat; the renderer calls it before
  // drawing so that changes made during the frame show.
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

  // Counts layouts; a graphic whose layoutSerial() equals it was placed by the last one.
  long layoutSerial() const { return serial_; }

 private:
  UiHit hitAt(glm::vec2 pointerPixels) const;
  bool isPlaced(const Graphic* g) const;
  void deliverDown(const UiHit& hit);
  void deliverUpAndClick();
  void startJoystick(glm::vec2 pointerPixels);

  Engine& engine_;
  std::vector<Canvas*> canvases_;   // enabled canvases, in the order enabled
  std::vector<Canvas*> drawOrder_;
  std::vector<FloatingJoystick*> joysticks_;
  long serial_ = 0;

  UiHit pressed_;
  FloatingJoystick* activeJoystick_ = nullptr;
  InputField* focused_ = nullptr;
};

}  // namespace engine::ui
