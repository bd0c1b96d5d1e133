#include "StandardAssets/FadeScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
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
  colorFrom = {0, 0, 0, fadeToBlack ? 0.0f : 1.0f};
  colorTo = {0, 0, 0, fadeToBlack ? 1.0f : 0.0f};
  color_ = colorFrom;
  time = 0;
  animate = true;
  action = std::move(then);
}

void FadeScript::onWake() {
  fadeScript = this;
  begin(false, {});
}

void FadeScript::onLateFrame() {
  if (!animate) return;
  const float fadeTime = SA::Settings ? SA::Settings->otherSettings.fadeTime : SettingsData::OtherSettings{}.fadeTime;
  time += engine().time().realDeltaTime;
  float t = fadeTime > 0 ? std::clamp(time / fadeTime, 0.0f, 1.0f) : 1.0f;
  color_ = colorFrom + (colorTo - colorFrom) * t;
  if (time < fadeTime) return;
  time = 0;
  animate = false;
  std::function<void()> done = std::move(action);
  action = {};
  if (done) done();
}

void FadeScript::onDestroyed() {
  if (fadeScript == this) fadeScript = nullptr;
}

}  // namespace StandardAssets
