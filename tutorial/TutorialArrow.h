#pragma once
// The 3D arrow that shows where to go next. With its target on screen it glides over the target;
// with the target off screen it glides to the side of the view on the line from the character to
// the target, so it sits at the screen's border on the target's side. It turns only about the
// vertical axis, from the character towards the target, and its model rises over an obstacle that
// lies within 5 m ahead of the character.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Geometry.h"

namespace tutorial {

class TutorialArrow : public engine::Component {
 public:
  static TutorialArrow* scr;

  std::vector<engine::Transform*> targets;  // callers pick by index and may refill the list
  engine::LayerMask mask;                   // the obstacles the model rises over
  engine::SceneObject* mesh = nullptr;      // the visible model, a child; shown and hidden by callers
  float zOffset = 0;  // metres (0 to 5) the model sits behind the root along the heading
  float yOffset = 0;  // metres (0 to 5): the height the root travels at

  // Aims at targets[targetIndex], first switching the arrow on when asked.
  void ChangeTarget(int targetIndex, bool activateArrow = false);

  static void describe(engine::Fields<TutorialArrow>& f) {
    f("targets", &TutorialArrow::targets)("mask", &TutorialArrow::mask)("mesh", &TutorialArrow::mesh)(
        "zOffset", &TutorialArrow::zOffset)("yOffset", &TutorialArrow::yOffset);
  }

 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  friend struct TutorialArrowPeer;  // tests read the private state through it

  void onFirstFrame() override;
  void onFrame() override;
  void HeadForViewEdge();
  float ModelHeight();

  engine::Transform* target = nullptr;
  glm::vec3 newIndicatorPos{0.0f};
  engine::FrustumPlanes planes;  // left, right, bottom, top, near, far; refilled in place
  glm::vec3 targetScreenPoint{0.0f};
  bool isNotVisible = false;
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f};
  float currentMinDistance = 0;
  engine::Camera* mainCam = nullptr;
  engine::Ray ray;
  engine::RaycastHit hit;

  // The yaw last made and the direction it was made for: a still scene aims the same way each frame.
  bool aimed_ = false;
  glm::vec3 aimedAlong_{0.0f};
  glm::quat yaw_{1.0f, 0.0f, 0.0f, 0.0f};

  int tracedIndex_ = -1;  // the last target and visibility the trace reported
  bool tracedVisible_ = false;
};

}  // namespace tutorial
