#pragma once
// An object template: a detached tree of scene objects and components that is never woken.
// Engine::instantiate makes live copies of it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Template {
 public:
  explicit Template(std::string path = {}) : path_(std::move(path)) {}
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  SceneObject& createObject(std::string name, Transform* parent = nullptr);
  // The first root (a template usually has one).
  SceneObject* root() const { return roots_.empty() ? nullptr : roots_.front(); }
  const std::vector<SceneObject*>& roots() const { return roots_; }
  const std::string& path() const { return path_; }
  size_t objectCount() const { return objects_.size(); }

 private:
  friend class SceneObject;
  std::string path_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
};

}  // namespace engine
