#include "tutorial/TutorialArrow.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/PlayerController.h"

namespace tutorial {
namespace {

constexpr float kCastRadius = 0.5f;
constexpr float kCastDistance = 5.0f;
constexpr float kLiftedHeight = 4.0f;

bool isWithin(const engine::Transform* t, const engine::Transform* root) {
  for (; t; t = t->parent())
    if (t == root) return true;
  return false;
}

}  // namespace

TutorialArrow* TutorialArrow::scr = nullptr;

void TutorialArrow::onWake() {
  scr = this;
  mainCam = engine::Camera::mainOf(&engine());
}

void TutorialArrow::onDestroyed() {
  if (scr == this) scr = nullptr;
}

void TutorialArrow::onFirstFrame() {
  if (targets.empty()) {
    object().setActive(false);
    return;
  }
  ChangeTarget(0, false);
}

void TutorialArrow::ChangeTarget(int targetIndex, bool activateArrow) {
  if (activateArrow) object().setActive(true);
  if (targetIndex < 0 || static_cast<size_t>(targetIndex) >= targets.size()) {
    engine::log::error("TutorialArrow: no target " + std::to_string(targetIndex) + " (it has " +
                           std::to_string(targets.size()) + "); the arrow keeps its target",
                       &object());
    return;
  }
  target = targets[static_cast<size_t>(targetIndex)];
  // The tutorial aims every frame; the trace says it when the target or the arrow's showing changes.
  const bool visible = object().activeInHierarchy() && (!mesh || mesh->activeSelf());
  if (targetIndex != tracedIndex_ || visible != tracedVisible_) {
    tracedIndex_ = targetIndex;
    tracedVisible_ = visible;
    engine::trace("arrow_target", [&] { return engine::TraceFields{{"index", targetIndex}, {"visible", visible}}; });
  }
}

void TutorialArrow::onFrame() {
  if (targets.empty() || !target) return;
  if (!mainCam) mainCam = engine::Camera::mainOf(&engine());
  player::PlayerController* player = player::PlayerController::scr;
  if (!mainCam || !player) return;
  const float dt = engine().time().deltaTime;
  const glm::vec3 targetPos = target->position();

  // 1-3: where the target lands on screen (its depth is not looked at).
  targetScreenPoint = mainCam->worldToScreenPoint(targetPos);
  origin = player->transform().position();
  direction = targetPos - origin;
  const bool onScreen = targetScreenPoint.x > 0 && targetScreenPoint.x < static_cast<float>(mainCam->pixelWidth()) &&
                        targetScreenPoint.y > 0 && targetScreenPoint.y < static_cast<float>(mainCam->pixelHeight());
  isNotVisible = !onScreen;

  // 4-5: over the target, or to the side of the view on the line towards it.
  if (onScreen) newIndicatorPos = origin + direction;
  else HeadForViewEdge();

  // 6-7: the model rises over an obstacle ahead, sinks back once clear.
  const float h = ModelHeight();
  engine::Transform* model = mesh ? &mesh->transform() : nullptr;
  if (model) {
    const float c = engine::clamp01(10.0f * dt);
    glm::vec3 p = model->localPosition();
    p.y = p.y + (h - p.y) * c;
    p.z = p.z + (-zOffset - p.z) * c;
    model->setLocalPosition(p);
  }

  // 8: yaw only, from the character towards the target.
  const glm::vec3 along = targetPos - origin;
  if (!aimed_ || !engine::sameBits(along, aimedAlong_)) {
    const glm::vec3 angles = engine::eulerAngles(engine::lookRotation(along));
    yaw_ = engine::eulerRotation({0.0f, angles.y, angles.z});
    aimedAlong_ = along;
    aimed_ = true;
  }
  transform().setRotation(yaw_);

  // 9-10: glide at the travel height.
  newIndicatorPos.y = yOffset;
  const float c = engine::clamp01(5.0f * dt);
  const glm::vec3 position = transform().position();
  transform().setPosition(position + (newIndicatorPos - position) * c);
}

// The first crossing of the ray from the character with a side of the view volume (left, right,
// bottom, top); the world origin when it crosses none.
void TutorialArrow::HeadForViewEdge() {
  ray = engine::Ray(origin, direction);
  currentMinDistance = std::numeric_limits<float>::max();
  newIndicatorPos = engine::kZero3;
  mainCam->frustumPlanes(planes);
  for (int i = 0; i < 4; ++i) {
    float d = 0;
    if (planes[static_cast<size_t>(i)].raycast(ray, d) && d < currentMinDistance) {
      newIndicatorPos = ray.point(d);
      currentMinDistance = d;
    }
  }
}

// 4 m when something in `mask` lies within 5 m ahead of the character and is not the target (or a
// part of it), else 0.
float TutorialArrow::ModelHeight() {
  auto* physics = engine().service<engine::PhysicsWorld>();
  if (!physics || !physics->sphereCast(origin, kCastRadius, transform().forward(), kCastDistance, mask, hit)) return 0.0f;
  const bool isTarget = hit.collider && isWithin(&hit.collider->transform(), target);
  return isTarget ? 0.0f : kLiftedHeight;
}

}  // namespace tutorial
