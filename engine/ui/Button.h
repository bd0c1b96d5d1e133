#pragma once
// A pressable control: its onClick list runs when a press and a release land on it while it and
// every group above it are interactable.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/EventList.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  EventList onClick;

  bool isInteractable() const;
  bool isPressed() const { return pressed_; }

  void onPointerDown(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override { pressed_ = false; }
  void onPointerClick(const PointerEvent&) override;

  static void describe(Fields<Button>& f) { f("interactable", &Button::interactable)("onClick", &Button::onClick); }

 protected:
  void onDisabled() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine::ui
