/*
 * Drives the life of an object's components as it is built, switched on or off and moved in the
 * hierarchy. Wake and enable callbacks run only for objects that belong to an engine; those of a
 * template just keep its root list up to date. An object is active when its own flag and its
 * parent's effective state both are, and refreshActive carries a change down the tree, parents
 * before children.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"

namespace engine {

SceneObject::SceneObject(std::string name, Engine* engine, Template* owner)
    : name_(std::move(name)), transform_(*this), engine_(engine), template_(owner) {}

SceneObject::~SceneObject() = default;

int SceneObject::rootIndex() const {
  if (transform_.parent()) return -1;
  const std::vector<SceneObject*>* roots = engine_ ? &engine_->roots() : template_ ? &template_->roots_ : nullptr;
  // With neither an engine nor a template there is no list to search, so a parentless object
  // counts as index 0.
  if (!roots) return 0;
  auto it = std::find(roots->begin(), roots->end(), this);
  return it == roots->end() ? -1 : static_cast<int>(it - roots->begin());
}

Component& SceneObject::attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.object_ = this;
  components_.push_back(std::move(c));
  if (engine_) {
    engine_->registerComponent(ref);
    if (activeInHierarchy_) {
      // Marked before the callback, so that a reactivation inside onWake does not wake the
      // component twice. The callback may also disable, deactivate or destroy, hence the fresh
      // checks after it.
      ref.woken_ = true;
      ref.onWake();
      if (ref.enabled_ && activeInHierarchy_ && !ref.destroyed_) {
        ref.onEnabled();
        engine_->joinNewcomers(ref);
      }
    }
  }
  return ref;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

void SceneObject::markSurviveSceneLoads() {
  if (transform_.parent()) transform_.setParent(nullptr, true);
  survive_ = true;
  sceneId_ = kSurvivingSceneId;
}

void SceneObject::onParentChanged() {
  Transform* parent = transform_.parent();
  if (engine_) {
    engine_->onRootChanged(*this, parent == nullptr);
    if (parent) sceneId_ = parent->object().sceneId_;
    refreshActive();
  } else if (template_) {
    auto& roots = template_->roots_;
    // Removing first avoids a duplicate entry; an object that is again a root goes to the end.
    std::erase(roots, this);
    if (!parent) roots.push_back(this);
  }
}

void SceneObject::refreshActive() {
  if (!engine_ || destroyed_) return;
  const Transform* parent = transform_.parent();
  bool now = activeSelf_ && (!parent || parent->object().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    if (now) becameActive();
    else becameInactive();
    // A callback may have flipped it back; the children follow the current state.
  }
  // Indexing with a fresh size each time tolerates callbacks that add or remove children.
  for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->object().refreshActive();
}

void SceneObject::becameActive() {
  // Components added by a wake below wake and enable themselves when added: not again here.
  for (size_t i = 0, n = components_.size(); i < n; ++i) {
    Component& c = *components_[i];
    // An earlier callback may have switched the object off, in which case the remaining components
    // must not be enabled.
    if (!activeInHierarchy_) return;
    if (c.destroyed_) continue;
    if (!c.woken_) {
      c.woken_ = true;
      c.onWake();
    }
    if (c.enabled_ && activeInHierarchy_ && !c.destroyed_) {
      c.onEnabled();
      engine_->joinNewcomers(c);
    }
  }
}

void SceneObject::becameInactive() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_) continue;
    // Sequences and invokes are dropped even for components that are disabled or not yet woken,
    // which get no onDisabled.
    engine_->stopSequencesOf(c);
    engine_->cancelInvokesOf(c);
    if (c.woken_ && c.enabled_) c.onDisabled();
  }
}

}  // namespace engine
