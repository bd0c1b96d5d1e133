// The engine's construction, tear-down and the current engine; its jobs live in Engine*.cpp by name.
#include "engine/core/Engine.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}  // namespace

Engine::Engine() {
  g_current = this;
  objects_.reserve(1024);
  components_.reserve(4096);
  newcomers_.reserve(1024);
  for (auto* list : {&physicsSteppers_, &framers_, &lateFramers_}) list->reserve(4096);
  sequences_.reserve(256);
  invokes_.reserve(64);
}

Engine::~Engine() {
  // Tear down in reverse creation order without callbacks into half-destroyed neighbours.
  for (auto& s : sequences_)
    if (s.handle) s.handle.destroy();
  sequences_.clear();
  std::vector<SceneObject*> roots = roots_;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (!(*it)->destroyed_) destroyTree(**it);
  if (g_current == this) g_current = nullptr;
}

Engine* Engine::current() { return g_current; }
void Engine::makeCurrent() { g_current = this; }

}  // namespace engine
