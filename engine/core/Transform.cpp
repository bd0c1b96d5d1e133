/*
 * Derives world poses on demand by walking up the parent chain; only local values are stored.
 * World setters convert their argument into the parent's space, write the local value and stamp
 * the change with touch(). Hierarchy edits keep parent_ and the parent's ordered children_ list in
 * step, and the upward walks rely on that chain having no cycle.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/math/MathUtil.h"

namespace engine {

glm::vec3 Transform::localEulerAngles() const { return engine::eulerAngles(localRotation_); }
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
  localRotation_ = eulerRotation(degrees);
  touch();
}

glm::vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  return parent_->transformPoint(localPosition_);
}

glm::quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  return glm::normalize(parent_->rotation() * localRotation_);
}

glm::vec3 Transform::eulerAngles() const { return engine::eulerAngles(rotation()); }

// Multiplies scales per axis and ignores rotation, so it is only approximate when a rotated child
// sits under a non-uniformly scaled parent.
glm::vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  return parent_->lossyScale() * localScale_;
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  glm::vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->transformPoint(p) : p;
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  // Undoes transformPoint in reverse order: ancestors first, then position, rotation and scale.
  // With position 1 and scale 2 on an axis, world 5 gives (5 - 1) / 2 = 2. An axis of scale 0 has
  // no inverse and yields 0 instead of infinity or NaN.
  glm::vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
  glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::setPosition(glm::vec3 p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  touch();
}

void Transform::setRotation(glm::quat q) {
  q = glm::normalize(q);
  // World rotation is parent * local, so the parent's inverse goes on the left.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  touch();
}

void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(eulerRotation(degrees)); }

void Transform::setPositionAndRotation(glm::vec3 p, glm::quat q) {
  setPosition(p);
  setRotation(q);
}

glm::vec3 Transform::right() const { return rotation() * kRight; }
glm::vec3 Transform::up() const { return rotation() * kUp; }
glm::vec3 Transform::forward() const { return rotation() * kForward; }
void Transform::setForward(glm::vec3 direction) { setRotation(lookRotation(direction)); }

glm::mat4 Transform::localToWorld() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorld() * m : m;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

int Transform::siblingIndex() const {
  if (!parent_) return object_.rootIndex();
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  // Removed before the clamp, so the index counts places among the other siblings: in [A, B, C],
  // moving A to 1 gives [B, A, C], and 9 becomes 2, the end.
  std::erase(list, this);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  if (newParent && newParent->isChildOf(*this)) return;  // would make a cycle
  // The world pose must be read while the old parent is still linked.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  // The world pose can change even when the local values stay, and the new ancestors may carry
  // older stamps than the old ones.
  touch();
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Under a parent scale of 2, world scale 6 becomes local 3; where the parent's scale is 0, the
    // world value is stored as it is.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
    localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    touch();
  }
  object_.onParentChanged();
}

Transform* Transform::find(std::string_view childPath) const {
  const Transform* t = this;
  // Takes the first child matching each part and never backtracks: with two children "a", "a/b"
  // looks only in the first. An empty path returns this transform.
  while (!childPath.empty()) {
    size_t slash = childPath.find('/');
    std::string_view part = childPath.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->object_.name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    childPath = slash == std::string_view::npos ? std::string_view() : childPath.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

}  // namespace engine
