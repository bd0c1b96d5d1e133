/*
 * Builds a template's tree: the template owns every object, gives it no engine, and lists
 * parentless ones as roots.
 */
#include "engine/core/Template.h"

namespace engine {

SceneObject& Template::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(std::move(name), nullptr, this));
  SceneObject& o = *objects_.back();
  if (parent) o.transform().setParent(parent, false);
  else roots_.push_back(&o);
  return o;
}

}  // namespace engine
