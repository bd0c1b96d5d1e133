/*
 * Runs one fade at a time for whichever instance woke last. StartFade hands over to begin, which
 * sets the end colours and stores the action; onLateFrame then blends between them and, once the
 * time is up, releases touches and runs the action.
 */
#include "StandardAssets/FadeScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/Image.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SettingsData.h"

namespace StandardAssets {

FadeScript* FadeScript::fadeScript = nullptr;

void FadeScript::StartFade(bool fadeToBlack, std::function<void()> action) {
  if (!fadeScript) {
    if (action) action();
    return;
  }
  fadeScript->begin(fadeToBlack, std::move(action));
}

void FadeScript::begin(bool fadeToBlack, std::function<void()> then) {
  engine::trace("fade", [&] { return engine::TraceFields{{"toBlack", fadeToBlack}}; });
  colorFrom = {0, 0, 0, fadeToBlack ? 0.0f : 1.0f};
  colorTo = {0, 0, 0, fadeToBlack ? 1.0f : 0.0f};
  show(colorFrom);
  time = 0;
  animate = true;
  if (image) image->raycastTarget = true;
  action = std::move(then);
}

void FadeScript::show(glm::vec4 color) {
  current_ = color;
  if (image) image->setColor(color);
}

void FadeScript::onWake() {
  fadeScript = this;
  image = object().getComponent<engine::ui::Image>();
  if (!image) engine::log::error("SA: the screen fade needs an Image on its object; it fades unseen", &object());
  // Covers the screen from the start; a StartFade call made during this fade begins again from its
  // own first colour.
  begin(false, {});
}

void FadeScript::onLateFrame() {
  if (!animate) return;
  const float fadeTime = SA::Settings ? SA::Settings->otherSettings.fadeTime : SettingsData::OtherSettings{}.fadeTime;
  time += engine().time().realDeltaTime;
  // A fade time of zero skips the division and ends on the first late frame. With a fade time of
  // 0.5, 0.125 s into a fade to black gives t = 0.25 and an alpha of 0.25.
  float t = fadeTime > 0 ? std::clamp(time / fadeTime, 0.0f, 1.0f) : 1.0f;
  show(colorFrom + (colorTo - colorFrom) * t);
  if (time < fadeTime) return;
  time = 0;
  // State is cleared before the action runs, because a fade begun inside it sets these same fields
  // and clearing them afterwards would stop it.
  animate = false;
  if (image) image->raycastTarget = false;
  // The action may start the next fade: take it out first.
  std::function<void()> done = std::move(action);
  action = {};
  if (done) done();
}

void FadeScript::onDestroyed() {
  if (fadeScript == this) fadeScript = nullptr;
}

}  // namespace StandardAssets
