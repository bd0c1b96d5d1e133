/*
 * Keeps one list of enabled components per type, shared by all engines, and picks the light or
 * environment to use from it. Enabling adds a component, disabling or destroying removes it, and
 * main() and mainOf() return the first that belongs to the engine asked for.
 */
#include "engine/render/Lighting.h"

#include "engine/core/Engine.h"
#include "engine/render/ComponentList.h"

namespace engine {

namespace {
template <class T>
ComponentList<T>& list() {
  static ComponentList<T> l;
  return l;
}
// A null engine matches any component, so main() without a current engine returns the first in the
// list.
template <class T>
T* firstOf(const Engine* current) {
  for (T* c : list<T>().items())
    if (!current || c->object().engine() == current) return c;
  return nullptr;
}
}  // namespace

DirectionalLight::~DirectionalLight() { list<DirectionalLight>().remove(this); }
void DirectionalLight::onEnabled() { list<DirectionalLight>().add(this); }
void DirectionalLight::onDisabled() { list<DirectionalLight>().remove(this); }
DirectionalLight* DirectionalLight::main() { return firstOf<DirectionalLight>(Engine::current()); }
DirectionalLight* DirectionalLight::mainOf(const Engine* e) { return firstOf<DirectionalLight>(e); }

Environment::~Environment() { list<Environment>().remove(this); }
void Environment::onEnabled() { list<Environment>().add(this); }
void Environment::onDisabled() { list<Environment>().remove(this); }
Environment* Environment::main() { return firstOf<Environment>(Engine::current()); }
Environment* Environment::mainOf(const Engine* e) { return firstOf<Environment>(e); }

}  // namespace engine
