#pragma once
// The screen fade of the current scene: from clear to black or back over the settings' fade time
// of real time, then an action. The full-screen image that shows the colour joins the interface.
#include <functional>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace StandardAssets {

class FadeScript : public engine::Component {
 public:
  static FadeScript* fadeScript;

  // Abandons a running fade (its action never runs) and starts this one. With no screen fade in
  // the scene there is nothing to show, so the action runs at once.
  static void StartFade(bool fadeToBlack, std::function<void()> action);

  glm::vec4 color() const { return color_; }
  bool animating() const { return animate; }

 protected:
  void onWake() override;
  void onLateFrame() override;
  void onDestroyed() override;

 private:
  void begin(bool fadeToBlack, std::function<void()> then);

  std::function<void()> action;
  glm::vec4 colorFrom{0, 0, 0, 1};
  glm::vec4 colorTo{0, 0, 0, 0};
  glm::vec4 color_{0, 0, 0, 1};
  bool animate = false;
  float time = 0;
};

}  // namespace StandardAssets
