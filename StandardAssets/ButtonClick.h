#pragma once
// The interface's button: runs its actions on a click (or, with callOnHold, as the press begins),
// gives a light haptic tick, and dips to 0.875 × its size while held, 3 scale units a second of
// real time. A singleClick button acts once for the component's life; later presses only dip.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/EventList.h"
#include "engine/ui/PointerHandler.h"

namespace StandardAssets {

class ButtonClick : public engine::Component, public engine::ui::PointerHandler {
 public:
  bool singleClick = false;
  bool callOnHold = false;
  engine::ui::EventList onClick;

  void onPointerDown(const engine::ui::PointerEvent&) override;
  void onPointerUp(const engine::ui::PointerEvent&) override;
  void onPointerClick(const engine::ui::PointerEvent&) override;

  bool animating() const { return startAnimate; }

  static void describe(engine::Fields<ButtonClick>& f) {
    f("singleClick", &ButtonClick::singleClick)("callOnHold", &ButtonClick::callOnHold)("onClick", &ButtonClick::onClick);
  }

 protected:
  void onEnabled() override { firstDown = false; }
  void onFirstFrame() override { tr = &transform(); }
  void onLateFrame() override;

 private:
  void Act();

  bool _clickedOnce = false;
  bool startAnimate = false;
  bool animateUp = false;
  engine::Transform* tr = nullptr;
  glm::vec3 currentScale{1.0f};
  bool firstDown = false;
};

}  // namespace StandardAssets
