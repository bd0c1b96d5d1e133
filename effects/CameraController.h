#pragma once
// The game camera: hard-attached to the character at a fixed offset while a level is played, its
// angles easing towards the following view; after ChangeCamera it glides to the end-of-level view.
// Angles are eased as plain numbers, read back in 0..360, so every angle given here lies in 0..360.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace effects {

class CameraController : public engine::Component {
 public:
  static CameraController* scr;

  engine::Transform* target = nullptr;
  float smoothing = 8;  // per second; × 0.3 once on the first frame
  glm::vec3 followOffset{0.0f};
  glm::vec3 followRot{0.0f};
  glm::vec3 endGameOffset{0.0f};
  glm::vec3 endGameRot{0.0f};

  // The end-of-level view; there is no way back (a new level reloads the scene).
  void ChangeCamera();

  static void describe(engine::Fields<CameraController>& f) {
    f("target", &CameraController::target)("smoothing", &CameraController::smoothing)(
        "followOffset", &CameraController::followOffset)("followRot", &CameraController::followRot)(
        "endGameOffset", &CameraController::endGameOffset)("endGameRot", &CameraController::endGameRot);
  }

 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  void onFirstFrame() override;
  void onLateFrame() override;

  glm::vec3 curOffset{0.0f};
  glm::vec3 curRot{0.0f};
  bool changeCamera = false;

  // The eased rotation last made and what it was made from: a still view is set to the same one
  // each frame, and the Euler round trip costs more than the rest of the step.
  struct Eased {
    bool valid = false;
    glm::quat from{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 towards{0.0f};
    float k = 0, dt = 0;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  } eased_;
};

}  // namespace effects
