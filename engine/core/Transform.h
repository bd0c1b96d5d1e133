#pragma once
// Position, rotation and scale of a scene object, relative to its parent, with ordered children.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <string_view>
#include <glm/vec3.hpp>

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : object_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return object_; }

  // Local pose, relative to the parent.
  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  glm::vec3 localEulerAngles() const;  // degrees, each in [0, 360)
  void setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    touch();
  }
  void setLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    touch();
  }
  void setLocalScale(glm::vec3 s) {
    localScale_ = s;
    touch();
  }
  void setLocalEulerAngles(glm::vec3 degrees);

  // World pose.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const;  // degrees, each in [0, 360)
  glm::vec3 lossyScale() const;
  void setPosition(glm::vec3 p);
  void setRotation(glm::quat q);
  void setEulerAngles(glm::vec3 degrees);
  void setPositionAndRotation(glm::vec3 p, glm::quat q);
  void translate(glm::vec3 worldDelta) { setPosition(position() + worldDelta); }

  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::vec3 forward() const;
  void setForward(glm::vec3 direction);

  glm::mat4 localToWorld() const;
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const { return children_[static_cast<size_t>(index)]; }
  const std::vector<Transform*>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const Transform& ancestor) const;  // true for itself too
  // Moves under a new parent (nullptr: the root). keepWorldPose keeps the world position,
  // rotation and (as far as possible) scale; otherwise the local values are kept.
  void setParent(Transform* newParent, bool keepWorldPose = true);
  Transform* find(std::string_view childPath) const;  // "a/b/c" below this transform

  // When the world pose last may have changed: a stamp from one clock shared by every transform,
  // bumped by each write to this transform or an ancestor (and by a change of parent). Equal
  // stamps mean an unchanged world pose, so a copy of it can be kept without comparing values.
  std::uint64_t worldChangeStamp() const {
    std::uint64_t s = changed_;
    for (const Transform* t = parent_; t; t = t->parent_) s = std::max(s, t->changed_);
    return s;
  }

 private:
  friend class SceneObject;
  friend class Engine;
  void touch() { changed_ = ++clock_; }
  inline static std::uint64_t clock_ = 0;
  SceneObject& object_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t changed_ = ++clock_;
};

}  // namespace engine
