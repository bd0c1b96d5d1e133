// Scenes by build index: loaded at the end of a frame, in the background, or at once.
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

namespace engine {

void Engine::addScene(int buildIndex, std::string name, SceneBuilder builder) {
  scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

void Engine::loadScene(int buildIndex) {
  if (!hasScene(buildIndex)) {
    log::error("loadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  pendingLoad_ = buildIndex;
}

std::shared_ptr<AsyncSceneLoad> Engine::loadSceneAsync(int buildIndex) {
  auto load = std::make_shared<AsyncSceneLoad>();
  load->buildIndex = buildIndex;
  if (!hasScene(buildIndex)) {
    log::error("loadSceneAsync: no scene with build index " + std::to_string(buildIndex));
    return load;
  }
  asyncLoad_ = load;
  return load;
}

bool Engine::loadSceneNow(int buildIndex) {
  if (!hasScene(buildIndex)) {
    log::error("loadSceneNow: no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  return applySceneLoad(buildIndex);
}

bool Engine::applySceneLoad(int buildIndex) {
  Engine* previous = current();
  makeCurrent();
  // Everything but the surviving objects goes with the old scene.
  std::vector<SceneObject*> doomed;
  for (SceneObject* r : roots_)
    if (!r->survive_) doomed.push_back(r);
  for (SceneObject* r : doomed) destroyTree(*r);
  flushDestroyed();
  compactSequences();
  eraseDestroyed();

  auto& [name, builder] = scenes_.at(buildIndex);
  activeScene_ = {buildIndex, name};
  ++currentSceneId_;
  bool ok = builder(*this);
  // A scene that failed is not announced as loaded; what it built (usually nothing) stays.
  if (!ok) log::error("scene " + name + " (build index " + std::to_string(buildIndex) + ") could not be built");
  else if (trace_.enabled()) trace_.emit("scene_loaded", {{"index", buildIndex}, {"name", name}});
  (previous ? previous : this)->makeCurrent();
  return ok;
}

}  // namespace engine
