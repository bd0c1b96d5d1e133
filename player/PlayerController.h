#pragma once
// The character: walks by the joystick at one speed whatever the deflection, with a short boost for
// every object taken; carries one object at a time overhead and puts it down when the finger lifts;
// is hit and thrown along an arc by cars, and loses the level at zero health.
//
// One class over three files: PlayerController.cpp (lifecycle, frame order, movement),
// PlayerCarrying.cpp (taking and dropping), PlayerHealth.cpp (hits, knock-back, health, death).
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/PlayerType.h"

namespace engine {
class RigidBody;
}

namespace traffic {
class CarController;
}

namespace player {

class PlayerController : public engine::Component {
 public:
  static PlayerController* scr;

  // ---- movement ----
  std::vector<engine::SceneObject*> meshes;  // the looks, indexed by PlayerType
  PlayerType playerType = PlayerType::strongGuy;
  engine::Collider* playerCollider = nullptr;  // switched off only by the level win
  engine::Animator* anim = nullptr;            // the visible look's, taken on the first frame
  engine::SceneObject* speedObject = nullptr;  // the boost gauge, kept in world orientation
  engine::ui::Image* speedImage = nullptr;     // its fill
  bool isMoving = false;  // the stick was out of its dead zone at the last step that moved

  // ---- carrying ----
  engine::SceneObject* connectedObject = nullptr;
  engine::Transform* connectPoint = nullptr;  // a direct child: the carry point

  // ---- health ----
  engine::SceneObject* healthbar = nullptr;
  engine::ui::Image* HealthBarFill = nullptr;
  engine::ui::Text* HealthBarText = nullptr;
  float totalHealth = 100;
  float currentHealth = 0;

  void DisableMove();
  void ActivateMove();
  // Shows only the look of `type` and drives its animation controller from then on.
  void ChangePlayerMesh(PlayerType type);
  // Called from the character's own physics step while a level is played.
  void Move();

  void TakeObject(engine::SceneObject* other);  // only while moving
  void DropObject();
  bool ControlObject() const { return hasObject; }

  // pos is the hitting car's trigger volume, value the (negative) health change.
  void TakeHit(glm::vec3 pos, traffic::CarController* car, float value);
  void UpdateHp(float value);

  static void describe(engine::Fields<PlayerController>& f) {
    f("meshes", &PlayerController::meshes)("playerType", &PlayerController::playerType)(
        "playerCollider", &PlayerController::playerCollider)("speedObject", &PlayerController::speedObject)(
        "speedImage", &PlayerController::speedImage)("connectPoint", &PlayerController::connectPoint)(
        "healthbar", &PlayerController::healthbar)("HealthBarFill", &PlayerController::HealthBarFill)(
        "HealthBarText", &PlayerController::HealthBarText)("totalHealth", &PlayerController::totalHealth);
  }

 protected:
  void onWake() override;
  void onDestroyed() override;

 private:
  friend struct PlayerControllerPeer;  // tests read the private state through it

  void onFirstFrame() override;
  void onPhysicsStep() override;
  void onFrame() override;
  void onLateFrame() override;

  void HandleRotation();
  void SpeedUp();
  void BoostCountdown(float dt);
  void KnockBack(float dt);
  void DeathCheck();
  void EaseHealthBar(float dt);
  void UpdateCanvas();
  void SetAnimFloat(const char* name, float value);
  void SetAnimBool(const char* name, bool value);

  // ---- movement ----
  engine::RigidBody* rb = nullptr;
  float curSpeed = 0;
  float firstSpeed = 0;
  bool isSpeedBoostEnabled = false;
  float timer = 0;
  glm::vec3 moveVelocity{0.0f};
  bool canMove = true;
  glm::vec3 positionToLookAt{0.0f};
  glm::quat curRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  int speedModifier = 0;

  // ---- carrying ----
  bool hasObject = false;

  // ---- health ----
  float hitTimer = 0;
  traffic::CarController* lastCar = nullptr;
  glm::vec3 startPos{0.0f}, endPos{0.0f}, midPos{0.0f};
  bool isHitted = false;
  bool deathTraced_ = false;  // the death check repeats each frame; the trace says it once
};

}  // namespace player
