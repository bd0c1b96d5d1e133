#pragma once
// The screen fade of the current scene: a full-screen black image drawn above everything, faded
// from clear to black or back over the settings' fade time of real time, then an action. While it
// fades the image catches touches, so nothing behind it can be pressed. Each scene that changes
// scenes holds one; it fades in from black when it wakes.
#include <functional>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}

namespace StandardAssets {

class FadeScript : public engine::Component {
 public:
  static FadeScript* fadeScript;

  // Abandons a running fade (its action never runs) and starts this one; traced as "fade"
  // {"toBlack"}. With no screen fade in the scene there is nothing to show, so the action runs at once.
  static void StartFade(bool fadeToBlack, std::function<void()> action);

  glm::vec4 color() const { return current_; }
  bool animating() const { return animate; }

 protected:
  void onWake() override;
  void onLateFrame() override;
  void onDestroyed() override;

 private:
  void begin(bool fadeToBlack, std::function<void()> then);
  void show(glm::vec4 color);

  std::function<void()> action;
  glm::vec4 colorFrom{0, 0, 0, 1};
  glm::vec4 colorTo{0, 0, 0, 0};
  glm::vec4 current_{0, 0, 0, 1};
  engine::ui::Image* image = nullptr;
  bool animate = false;
  float time = 0;
};

}  // namespace StandardAssets
