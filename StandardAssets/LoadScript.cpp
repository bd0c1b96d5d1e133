/*
 * Counts the open boot operations and runs the registered steps when none is left. onWake takes
 * the "Init" operation, and onFirstFrame creates the loader the settings ask for. Counter and
 * progress are static and outlive the component, so ResetProcessState has to clear them for a
 * fresh start; the steps belong to the instance.
 */
#include "StandardAssets/LoadScript.h"

#include "engine/core/Engine.h"
#include "StandardAssets/AsyncLoad.h"
#include "StandardAssets/DirectlyLoad.h"
#include "StandardAssets/SA.h"
#include "StandardAssets/SettingsData.h"

namespace StandardAssets {

LoadScript* LoadScript::loadScript = nullptr;
int LoadScript::_loadOperation = 0;
float LoadScript::loadProgress = 0;

void LoadScript::AddLoadOperation(bool add, std::string_view /*debug*/) {
  _loadOperation += add ? 1 : -1;
  // Without a live LoadScript only the count changes and no step runs.
  if (loadScript) loadScript->CheckLoadOperations();
}

void LoadScript::CheckLoadOperations() {
  if (_loadOperation > 0) return;
  // A step may add another; run the ones present now.
  std::vector<std::function<void()>> steps = loadEnd;
  // An empty step is passed over, since calling an empty std::function throws.
  for (auto& step : steps)
    if (step) step();
}

float LoadScript::GetLoadProgress() { return loadProgress; }
void LoadScript::SetLoadProgress(float progress) { loadProgress = progress; }
void LoadScript::AddLoadEnd(std::function<void()> step) { loadEnd.push_back(std::move(step)); }

void LoadScript::ResetProcessState() {
  _loadOperation = 0;
  loadProgress = 0;
}

void LoadScript::onWake() {
  loadScript = this;
  AddLoadOperation(true, "Init");
}

void LoadScript::onFirstFrame() {
  // The loader belongs to the boot scene and goes with it.
  engine::SceneObject& loader = engine().createObject("Loader");
  // Missing settings count as direct loading.
  const bool async = SA::Settings && SA::Settings->loadSettings.loadingType == SettingsData::LoadSettings::LoadingType::async;
  if (async) loader.addComponent<LoadScript::AsyncLoad>();
  else loader.addComponent<LoadScript::DirectlyLoad>();
}

void LoadScript::onDestroyed() {
  // A newer LoadScript may have taken the pointer already; that one must stay.
  if (loadScript == this) loadScript = nullptr;
}

}  // namespace StandardAssets
