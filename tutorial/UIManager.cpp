#include "tutorial/UIManager.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/math/MathUtil.h"
#include "level/LevelController.h"

namespace tutorial {

UIManager* UIManager::scr = nullptr;

void UIManager::onWake() { scr = this; }

void UIManager::onDestroyed() {
  if (scr == this) scr = nullptr;
}

// The win hangs on the shown bar, not on the crash points: each frame closes only a share of the
// gap, so in single precision a ratio of exactly 1 settles a few units of the last place short of
// full (%99), and only a ratio above 1 overshoots, is held at 1 and wins.
void UIManager::onFrame() {
  level::LevelController* goal = level::LevelController::scr;
  if (!goal || !LevelBarFill) return;
  const float target = goal->curCrashPoint / goal->neededCrashPoint;
  float fill = LevelBarFill->fillAmount();
  if (fill != target) {
    const float c = engine::clamp01(5.0f * engine().time().deltaTime);
    fill = fill + (target - fill) * c;  // this form, not a lerp: the rounding above depends on it
    LevelBarFill->setFillAmount(fill);
  }
  const int percent = static_cast<int>(LevelBarFill->fillAmount() * 100.0f);
  if (LevelBarText) {
    char label[16] = "%";
    auto end = std::to_chars(label + 1, label + sizeof label, percent).ptr;
    LevelBarText->setText(std::string_view(label, static_cast<size_t>(end - label)));
  }
  if (percent != shownPercent_) {
    shownPercent_ = percent;
    engine::trace("level_bar", [&] { return engine::TraceFields{{"percent", percent}}; });
  }
  if (percent >= 100) goal->CallEndGame();
}

void UIManager::ShowTutorialText(std::string_view text, bool showIndicator) {
  const bool changed = !tutorialText || tutorialText->text() != text || !tutorialText->object().activeSelf() ||
                       (tutorialIndicator && tutorialIndicator->activeSelf() != showIndicator);
  if (tutorialText) {
    tutorialText->setText(text);
    tutorialText->object().setActive(true);
  }
  if (tutorialIndicator) tutorialIndicator->setActive(showIndicator);
  // The tutorial repeats its line every frame; the trace says it when it changes.
  if (changed)
    engine::trace("tutorial_text", [&] { return engine::TraceFields{{"text", text}, {"indicator", showIndicator}}; });
}

void UIManager::HideTutorialText() {
  if (tutorialText) tutorialText->object().setActive(false);
}

void UIManager::StartZoom() {
  SetZoom("ZoomIn", true);
  SetZoom("Fixed", true);
}

void UIManager::DoneZoom() {
  SetZoom("ZoomOut", true);
  SetZoom("ZoomIn", false);
}

void UIManager::ResetZoom() {
  SetZoom("ZoomOut", false);
  SetZoom("ZoomIn", false);
  SetZoom("Fixed", false);
}

void UIManager::SetZoom(const char* parameter, bool value) {
  if (!tutorialIndicator) return;
  if (auto* anim = tutorialIndicator->getComponent<engine::Animator>()) anim->setBool(parameter, value);
}

}  // namespace tutorial
