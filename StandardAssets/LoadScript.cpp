#include "StandardAssets/LoadScript.h"

#include "engine/core/Engine.h"
#include "StandardAssets/DirectlyLoad.h"

namespace StandardAssets {

LoadScript* LoadScript::loadScript = nullptr;
int LoadScript::_loadOperation = 0;
float LoadScript::loadProgress = 0;

void LoadScript::AddLoadOperation(bool add, std::string_view /*debug*/) {
  _loadOperation += add ? 1 : -1;
  if (loadScript) loadScript->CheckLoadOperations();
}

void LoadScript::CheckLoadOperations() {
  if (_loadOperation > 0) return;
  // A step may add another; run the ones present now.
  std::vector<std::function<void()>> steps = loadEnd;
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
  // Only the direct loader exists so far; asynchronous settings load directly too.
  engine::SceneObject& loader = engine().createObject("Loader");
  loader.addComponent<DirectlyLoad>();
}

void LoadScript::onDestroyed() {
  if (loadScript == this) loadScript = nullptr;
}

}  // namespace StandardAssets
