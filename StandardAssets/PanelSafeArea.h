#pragma once
// Shrinks its full-screen rectangle to the screen's safe area (clear of notches and rounded
// corners). It settles on wake, on its first frame and on its first frame update, then switches
// itself off: later changes of the safe area (a rotated device) are not followed. Its parent must
// cover the whole screen.
#include "engine/core/Component.h"
#include "engine/core/Input.h"

namespace engine::ui {
class RectTransform;
}

namespace StandardAssets {

class PanelSafeArea : public engine::Component {
 protected:
  void onWake() override { Refresh(); }
  void onFirstFrame() override { Refresh(); }
  void onFrame() override;

 private:
  void Refresh();
  void ApplySafeArea(const engine::Rect& area);

  engine::ui::RectTransform* Panel = nullptr;
  engine::Rect LastSafeArea{0, 0, 0, 0};
};

}  // namespace StandardAssets
