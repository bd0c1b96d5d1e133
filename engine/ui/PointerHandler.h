#pragma once
// Components that react to the first touch on their element. The UiSystem delivers to every
// handler on the nearest object, from the touched graphic upwards, that has one.
#include <glm/vec2.hpp>

namespace engine::ui {

class Graphic;

struct PointerEvent {
  glm::vec2 position{0.0f};       // pixels, origin top left
  glm::vec2 pressPosition{0.0f};  // where the press began
  Graphic* target = nullptr;      // the graphic under the pointer (at the press for down and up)
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEvent&) {}
  // To the element that took the press, wherever the release happens.
  virtual void onPointerUp(const PointerEvent&) {}
  // Press and release on the same element.
  virtual void onPointerClick(const PointerEvent&) {}
};

}  // namespace engine::ui
