/*
 * Copies object trees in three steps that must run in order. add() builds inactive copies with
 * their components and records each original beside its copy; copyFields() then fills in the
 * component fields, and restoreActive() finally applies the originals' active flags.
 */
#include "engine/core/TreeCopy.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

SceneObject& TreeCopy::add(const SceneObject& root, Transform* parent, const std::string& templatePath) {
  // The root is the first object copyObject appends, so the current size is its index.
  roots_.push_back(objects_.size());
  copyObject(root, parent, templatePath);
  return *objects_[roots_.back()].second;
}

void TreeCopy::copyObject(const SceneObject& from, Transform* parent, const std::string& templatePath) {
  SceneObject& to = make_(from.name(), nullptr);
  // Components added to an active object wake at once, which would be before their fields are
  // copied.
  to.setActive(false);
  if (parent) to.transform().setParent(parent, false);
  to.setTag(from.tag());
  to.setLayer(from.layer());
  to.transform().setLocalPosition(from.transform().localPosition());
  to.transform().setLocalRotation(from.transform().localRotation());
  to.transform().setLocalScale(from.transform().localScale());
  ctx_.objects[&from] = &to;
  objects_.emplace_back(&from, &to);
  for (const auto& c : from.components()) {
    const TypeInfo* info = TypeRegistry::global().findFor(*c);
    if (!info || !info->makeComponent) {
      log::error("copy of " + templatePath + ": component on " + from.name() + " has an unregistered type; skipped");
      continue;
    }
    std::unique_ptr<Component> copy = info->makeComponent();
    copy->setEnabled(c->enabled());
    Component& placed = to.addComponent(std::move(copy));
    ctx_.components[c.get()] = &placed;
    components_.emplace_back(c.get(), &placed);
  }
  for (Transform* child : from.transform().children()) copyObject(child->object(), &to.transform(), templatePath);
}

void TreeCopy::copyFields() {
  // Only components whose type was found were recorded, so the lookup needs no null check.
  for (auto& [from, to] : components_) engine::copyFields(*TypeRegistry::global().findFor(*from)->fields, from, to, ctx_);
}

void TreeCopy::restoreActive() {
  std::vector<bool> isRoot(objects_.size(), false);
  for (size_t r : roots_) isRoot[r] = true;
  // Parents precede their children in objects_, so going backwards sets descendants first. Roots
  // come last, so each tree wakes only once all flags below its root are set.
  for (size_t i = objects_.size(); i-- > 0;)
    if (!isRoot[i]) objects_[i].second->setActive(objects_[i].first->activeSelf());
  for (size_t r : roots_) objects_[r].second->setActive(objects_[r].first->activeSelf());
}

}  // namespace engine
