#pragma once
// A named node of the scene graph: a transform, an ordered list of components, activation.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Template;

class SceneObject {
 public:
  SceneObject(std::string name, Engine* engine, Template* owner);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    layerChanges_.fetch_add(1, std::memory_order_relaxed);
  }
  // How many times any object's layer has changed: lets what sorts objects by layer keep its lists.
  static std::uint64_t layerChanges() { return layerChanges_.load(std::memory_order_relaxed); }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Wakes and enables components of objects that become active; disables components of objects
  // that become inactive and ends the timed sequences and delayed calls they host.
  void setActive(bool active);

  // Kept when another scene loads. Moves the object to the root first.
  void markSurviveSceneLoads();
  bool survivesSceneLoads() const { return survive_; }
  int sceneId() const { return sceneId_; }

  // Null for objects of a template, which never receive callbacks.
  Engine* engine() const { return engine_; }
  Template* ownerTemplate() const { return template_; }
  bool isDestroyed() const { return destroyed_; }

  // Components. A component added to an active object wakes (and is enabled) at once.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // This object first, then its ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->object().getComponent<T>()) return c;
    return nullptr;
  }
  // Depth first through the whole hierarchy, this object first; inactive objects included on request.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && engine_) return nullptr;
    if (T* c = getComponent<T>()) return c;
    for (Transform* child : transform_.children())
      if (T* c = child->object().getComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && engine_) return;
    getComponents(out);
    for (Transform* child : transform_.children())
      child->object().getComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Index among the roots of its scene (or its template); -1 for a child.
  int rootIndex() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Template;
  friend class Component;

  Component& attach(std::unique_ptr<Component> c);
  void onParentChanged();
  // Recomputes activeInHierarchy for this subtree and runs the callbacks of what changed.
  void refreshActive();
  void becameActive();
  void becameInactive();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  inline static std::atomic<std::uint64_t> layerChanges_{0};
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Engine* engine_;
  Template* template_;
  int sceneId_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool survive_ = false;
  bool destroyed_ = false;
};

}  // namespace engine
