#pragma once
// The game panel's HUD: the level bar that eases towards the share of the level's goal and wins the
// level when it shows 100, and the instruction line with its animated pointer for the tutorial and
// the new-road hint.
#include <string_view>

#include "engine/core/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tutorial {

class UIManager : public engine::Component {
 public:
  static UIManager* scr;

  engine::ui::Image* LevelBarFill = nullptr;
  engine::ui::Text* LevelBarText = nullptr;
  engine::ui::Text* tutorialText = nullptr;        // its object is shown and hidden as a whole
  engine::SceneObject* tutorialIndicator = nullptr;  // the pointer; its Animator takes the zoom parameters

  // Shows the line with `text` and shows or hides the pointer.
  void ShowTutorialText(std::string_view text = {}, bool showIndicator = false);
  // Hides the line; the pointer stays as it is.
  void HideTutorialText();
  void StartZoom();  // "ZoomIn" and "Fixed" on
  void DoneZoom();   // "ZoomOut" on, "ZoomIn" off
  void ResetZoom();  // all three off

  static void describe(engine::Fields<UIManager>& f) {
    f("LevelBarFill", &UIManager::LevelBarFill)("LevelBarText", &UIManager::LevelBarText)(
        "tutorialText", &UIManager::tutorialText)("tutorialIndicator", &UIManager::tutorialIndicator);
    f.method("ResetZoom", &UIManager::ResetZoom);
  }

 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  void onFrame() override;
  void SetZoom(const char* parameter, bool value);

  int shownPercent_ = -1;  // the label's last percent, for the trace
};

}  // namespace tutorial
