/*
 * Animates the loading bar and holds one load operation while it does. onFirstFrame takes the
 * operation, a timer leads to StartFilling, and onLateFrame then calls Fill until the bar is full.
 * Finish gives the operation back, so it has to run once for the one taken.
 */
#include "StandardAssets/LoadFillBar.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "StandardAssets/LoadScript.h"
#include "StandardAssets/SA.h"

namespace StandardAssets {

using LoadingType = SettingsData::LoadSettings::LoadingType;
using LoadingStyle = SettingsData::LoadSettings::LoadingStyle;

LoadFillBar* LoadFillBar::loadFillBar = nullptr;

void LoadFillBar::onWake() {
  loadFillBar = this;
  if (!fillImage) {
    // Without its image the bar never holds the load.
    engine::log::error("SA: Set fillImage in Load Scene.", &object());
    setEnabled(false);
    return;
  }
  fillImage->setFillAmount(0);
}

void LoadFillBar::onFirstFrame() {
  LoadScript::AddLoadOperation(true, "Fill Bar");
  startSequence(SA::Timer(0.1f, [this] { StartFilling(); }));
}

void LoadFillBar::StartFilling() {
  SA::Hide::Log("Start Load");
  const SettingsData::LoadSettings defaults;
  const SettingsData::LoadSettings& load = SA::Settings ? SA::Settings->loadSettings : defaults;
  // startFill is still false here, so onLateFrame never touches the bar in this style.
  if (load.loadingStyle == LoadingStyle::black) {
    Finish();
    return;
  }
  loadType = load.loadingType;
  startFill = true;
}

bool LoadFillBar::Fill() {
  time += engine().time().realDeltaTime;
  // The time curve is capped at 1 before the progress scales it: at t = 1 s it is 0.5, and with
  // progress 0.5 the bar shows 0.25.
  fillImage->setFillAmount(std::clamp(0.5f * time * time * time, 0.0f, 1.0f) * LoadScript::GetLoadProgress());
  // The exact comparison can succeed because the clamp returns exactly 1 and a finished load
  // reports 1.
  return fillImage->fillAmount() == 1.0f;
}

void LoadFillBar::onLateFrame() {
  if (!startFill || !fillImage) return;
  if (loadType == LoadingType::directly && Fill()) {
    SA::Hide::Log("Load Bar Finished");
    Finish();
    return;
  }
  // An asynchronous bar neither fills nor counts time until the scene is ready.
  if (loadType == LoadingType::async && LoadScript::GetLoadProgress() == 1.0f && Fill()) {
    engine::log::info("LoadBarFinished()");
    Finish();
  }
}

void LoadFillBar::Finish() {
  // Cleared before the release, because the release may run the loader's steps inside the call.
  startFill = false;
  LoadScript::AddLoadOperation(false, "Fill Bar");
  setEnabled(false);
}

void LoadFillBar::onDestroyed() {
  if (loadFillBar == this) loadFillBar = nullptr;
}

}  // namespace StandardAssets
