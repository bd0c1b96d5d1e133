// Live objects: creation, template copies, finding, deferred destruction.
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TreeCopy.h"

namespace engine {
namespace {
// Lets TreeCopy make its nodes through createObject, so copies are ordinary live objects of this
// engine. The engine is captured by reference and must outlive the returned function.
TreeCopy::MakeObject liveObjects(Engine& engine) {
  return [&engine](std::string name, Transform* parent) -> SceneObject& {
    return engine.createObject(std::move(name), parent);
  };
}
}  // namespace

SceneObject& Engine::createObject(std::string name, Transform* parent) {
  // Objects are held by pointer, so references handed out stay valid while objects_ grows.
  objects_.push_back(std::make_unique<SceneObject>(std::move(name), this, nullptr));
  SceneObject& o = *objects_.back();
  o.sceneId_ = currentSceneId_;
  if (parent) {
    o.transform().setParent(parent, false);
  } else {
    roots_.push_back(&o);
    o.refreshActive();
  }
  return o;
}

void Engine::onRootChanged(SceneObject& o, bool isRoot) {
  ++hierarchyVersion_;
  // Erasing before adding keeps the object from being listed twice; one that is already a root
  // moves to the end.
  std::erase(roots_, &o);
  if (isRoot) roots_.push_back(&o);
}

void Engine::registerComponent(Component& c) {
  c.createdFrame_ = time_.frameCount;
  // Serials only rise, so a list sorted by serial is in creation order.
  c.serial_ = ++nextSerial_;
  components_.push_back(&c);
  joinNewcomers(c);
}

void Engine::joinNewcomers(Component& c) {
  // The queued_ flag keeps a component from waiting twice, in either newcomer list.
  if (c.started_ || c.queued_ || c.destroyed_) return;
  c.queued_ = true;
  // One the pass has gone by waits for the next frame, as it would have in a sweep of all.
  if (passSerial_ && c.serial_ < passSerial_) {
    lateNewcomers_.push_back(&c);
    return;
  }
  // During a pass the search begins after passIndex_, since the part before it is already handled
  // and being compacted. With passIndex_ 2 and serials 8 and 12 at indices 3 and 4, serial 9 goes
  // in at index 4 and is reached in this same pass.
  auto from = newcomers_.begin() + static_cast<std::ptrdiff_t>(passSerial_ ? passIndex_ + 1 : 0);
  auto at = std::upper_bound(from, newcomers_.end(), c.serial_,
                             [](std::uint64_t serial, const Component* other) { return serial < other->serial_; });
  newcomers_.insert(at, &c);
}

SceneObject* Engine::instantiate(const Template& tmpl, Transform* parent) {
  SceneObject* root = tmpl.root();
  if (!root) {
    log::error("instantiate: template " + tmpl.path() + " is empty");
    return nullptr;
  }
  glm::vec3 p = root->transform().localPosition();
  glm::quat q = root->transform().localRotation();
  return instantiate(tmpl, p, q, parent);
}

SceneObject* Engine::instantiate(const Template& tmpl, glm::vec3 position, glm::quat rotation, Transform* parent) {
  SceneObject* root = tmpl.root();
  if (!root) {
    log::error("instantiate: template " + tmpl.path() + " is empty");
    return nullptr;
  }
  // The order matters: all objects must exist before copyFields can point references at the
  // copies, and restoreActive comes last so that nothing wakes before its fields and pose are set.
  TreeCopy tree(liveObjects(*this));
  SceneObject& copy = tree.add(*root, parent, tmpl.path());
  tree.copyFields();
  copy.transform().setLocalPosition(position);
  copy.transform().setLocalRotation(rotation);
  if (parent) {
    // The given pose is in world space, as for a root.
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
  }
  tree.restoreActive();
  return &copy;
}

void Engine::instantiateAll(const Template& tmpl) {
  // Roots may refer to each other: copy every root first, then the fields, then wake.
  TreeCopy tree(liveObjects(*this));
  for (SceneObject* r : tmpl.roots()) tree.add(*r, nullptr, tmpl.path());
  tree.copyFields();
  tree.restoreActive();
}

// Only queues the object: until flushDestroyed runs at the end of the frame it stays active and
// can still be found. A repeated request or an object of another engine is ignored.
void Engine::destroy(SceneObject& object) {
  if (object.destroyed_ || object.engine_ != this) return;
  if (std::find(pendingObjects_.begin(), pendingObjects_.end(), &object) == pendingObjects_.end())
    pendingObjects_.push_back(&object);
}

void Engine::destroy(Component& component) {
  if (component.destroyed_) return;
  if (std::find(pendingComponents_.begin(), pendingComponents_.end(), &component) == pendingComponents_.end())
    pendingComponents_.push_back(&component);
}

void Engine::destroyImmediate(SceneObject& object) {
  if (object.destroyed_) return;
  destroyTree(object);
  compactSequences();
  eraseDestroyed();
}

SceneObject* Engine::findObject(std::string_view name) const {
  // The first match in creation order wins when names repeat; inactive objects are passed over.
  for (const auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name() == name) return o.get();
  return nullptr;
}

// Disables and destroys a subtree: onDisabled for what was active, then onDestroyed, children first.
void Engine::destroyTree(SceneObject& o) {
  if (o.destroyed_) return;
  if (o.activeInHierarchy_) {
    // Cleared before the callbacks run, so they already see the object as inactive, and
    // startSequence and invoke refuse it as a host.
    o.activeInHierarchy_ = false;
    o.becameInactive();
  }
  // Each call takes its child out of children_, so the list is read afresh every round instead of
  // being iterated. Children A, B, C go in the order C, B, A.
  while (!o.transform().children_.empty()) {
    Transform* child = o.transform().children_.back();
    destroyTree(child->object());
  }
  for (auto& c : o.components_) {
    if (c->destroyed_) continue;
    stopSequencesOf(*c);
    cancelInvokesOf(*c);
    // A component that never woke gets no onDestroyed.
    if (c->woken_) c->onDestroyed();
    c->destroyed_ = true;
  }
  o.destroyed_ = true;
  if (Transform* parent = o.transform().parent()) std::erase(parent->children_, &o.transform());
  o.transform().parent_ = nullptr;
  o.transform().touch();
  std::erase(roots_, &o);
  // Memory is not freed here; the flag tells eraseDestroyed that there is something to free.
  anyDestroyed_ = true;
}

void Engine::flushDestroyed() {
  // Destroying may queue more (onDestroyed destroying others): loop until quiet.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    std::vector<Component*> comps;
    // The queue is swapped out because callbacks may add to it during the loop; what they add is
    // handled in the next round.
    comps.swap(pendingComponents_);
    for (Component* c : comps) {
      if (c->destroyed_) continue;
      if (c->isActiveAndEnabled()) c->onDisabled();
      stopSequencesOf(*c);
      cancelInvokesOf(*c);
      if (c->woken_) c->onDestroyed();
      c->destroyed_ = true;
      anyDestroyed_ = true;
    }
    std::vector<SceneObject*> objs;
    objs.swap(pendingObjects_);
    // If a parent and its child are both queued, whichever comes second may already be destroyed;
    // destroyTree then returns at once, and the pointer is still good because freeing happens
    // later.
    for (SceneObject* o : objs) destroyTree(*o);
  }
}

void Engine::eraseDestroyed() {
  // During a pass (an immediate destroy or scene load from a callback) the lists stay as they are
  // and the destroyed are freed at the end of the frame.
  if (!anyDestroyed_ || passDepth_ > 0) return;
  // Reached only when freeing goes ahead, so a call made during a pass leaves the flag set for the
  // end of the frame.
  anyDestroyed_ = false;
  // The lists of plain pointers are cleaned before the owners below, because the test reads
  // destroyed_ from components that must still exist.
  std::erase_if(components_, [](Component* c) { return c->destroyed_; });
  std::erase_if(newcomers_, [](Component* c) { return c->destroyed_; });
  std::erase_if(lateNewcomers_, [](Component* c) { return c->destroyed_; });
  for (auto* list : {&physicsSteppers_, &framers_, &lateFramers_})
    std::erase_if(*list, [](Component* c) { return c->destroyed_; });
  for (auto& o : objects_) {
    // A destroyed object is freed whole below, along with its components.
    if (o->destroyed_) continue;
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
  }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

}  // namespace engine
