#pragma once
// Copies of template trees, made in two steps so that trees may refer to each other: every object
// and component first, then every field with references inside the copies remapped. The engine's
// instantiation and the data loader's placed templates both copy through this.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

class TreeCopy {
 public:
  // Makes an empty object in the destination (the live engine, or a template being loaded).
  using MakeObject = std::function<SceneObject&(std::string name, Transform* parent)>;
  explicit TreeCopy(MakeObject make) : make_(std::move(make)) {}

  // Copies the tree's objects (names, tags, layers, local poses) and components (enabled flags);
  // the copy stays inactive until restoreActive, so nothing wakes in a half-built tree.
  SceneObject& add(const SceneObject& root, Transform* parent, const std::string& templatePath);
  // Copies every component's fields; call after the last add.
  void copyFields();
  // Gives every copy its original's active flag, inner objects first, so that a root's
  // activation reaches finished trees.
  void restoreActive();

  const CloneContext& context() const { return ctx_; }

 private:
  void copyObject(const SceneObject& from, Transform* parent, const std::string& templatePath);

  MakeObject make_;
  CloneContext ctx_;
  std::vector<std::pair<const SceneObject*, SceneObject*>> objects_;
  std::vector<std::pair<const Component*, Component*>> components_;
  std::vector<size_t> roots_;  // indices into objects_
};

}  // namespace engine
