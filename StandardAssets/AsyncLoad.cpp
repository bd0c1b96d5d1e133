#include "StandardAssets/AsyncLoad.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "StandardAssets/EventScript.h"
#include "StandardAssets/FadeScript.h"
#include "StandardAssets/LoadScript.h"

namespace StandardAssets {

AsyncLoad* AsyncLoad::current_ = nullptr;

void AsyncLoad::onWake() {
  engine::log::info("SA: Loading async");
  current_ = this;
  if (LoadScript::loadScript) LoadScript::loadScript->AddLoadEnd(&AsyncLoad::LoadStep);
}

void AsyncLoad::onFirstFrame() {
  FadeScript::StartFade(false, [this] { BeginLoad(); });
}

void AsyncLoad::BeginLoad() {
  if (asyncLoad) return;
  startSequence(LoadScene());
  // The scene waits at 90 per cent until the fade to black has covered the switch.
  if (asyncLoad) asyncLoad->allowSceneActivation = false;
}

engine::Sequence AsyncLoad::LoadScene() {
  asyncLoad = engine().loadSceneAsync(1);
  while (!asyncLoad->isDone) co_await engine::nextFrame();
}

void AsyncLoad::onLateFrame() {
  if (!asyncLoad) return;
  // The engine's progress stops at 0.9 while activation is forbidden: that counts as loaded.
  LoadScript::SetLoadProgress(std::min(1.0f, asyncLoad->progress / 0.9f));
}

void AsyncLoad::LoadStep() {
  AsyncLoad* loader = current_;
  if (!loader) return;
  // With the plain loading image the holds can all be released before the fade-in that starts the
  // load has ended; that fade is then abandoned, so the load starts here instead.
  loader->BeginLoad();
  FadeScript::StartFade(true, [] {
    if (current_ && current_->asyncLoad) current_->asyncLoad->allowSceneActivation = true;
    EventScript::LoadSceneFinished();
  });
}

void AsyncLoad::onDestroyed() {
  if (current_ == this) current_ = nullptr;
}

}  // namespace StandardAssets
