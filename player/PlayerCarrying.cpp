// Taking an object by walking into it, and putting it down straight below.
#include "StandardAssets/SA.h"
#include "engine/core/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "player/ObjectScript.h"
#include "player/PlayerController.h"

namespace player {

void PlayerController::TakeObject(engine::SceneObject* other) {
  if (!isMoving) return;  // only a character walking into an object takes it
  ObjectScript* script = other ? other->getComponent<ObjectScript>() : nullptr;
  if (!script) return;
  StandardAssets::SA::PlayHaptic(StandardAssets::SA::HapticTypes::LightImpact);

  // Adds to the modifier instead of setting it, so a take builds on any boost still there, and the
  // timer starts over.
  speedModifier += 1;
  isSpeedBoostEnabled = true;
  timer = 0;
  SpeedUp();

  connectedObject = other;
  // The two flags change along with connectedObject: checkObjectStates accepts isAtHand only on
  // the object the character carries, and never together with isPlaced.
  script->isPlaced = false;
  script->isAtHand = true;
  engine::Transform& t = other->transform();
  // Parented first, because the pose set next is local to the character. A connectPoint at (0, 1,
  // 0.5) and a carryOffset of (0, 0.2, 0) hold the object at (0, 1.2, 0.5).
  t.setParent(&transform());
  t.setLocalPosition((connectPoint ? connectPoint->localPosition() : glm::vec3(0.0f)) + script->carryOffset);
  t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));  // it faces where the character faces
  hasObject = true;
  SetAnimBool("objectAtHand", true);
  engine::trace("object_taken", [&] { return engine::TraceFields{{"object", other->name()}}; });
}

// With nothing in hand this still plays the haptic and clears the carrying state.
void PlayerController::DropObject() {
  StandardAssets::SA::PlayHaptic(StandardAssets::SA::HapticTypes::LightImpact);
  if (connectedObject) {
    engine::Transform& t = connectedObject->transform();
    t.setParent(nullptr);  // keeps its world pose
    glm::vec3 p = t.position();
    // Puts the object's origin at world height 0: let go at (3, 1.2, 4), it lands at (3, 0, 4).
    p.y = 0;
    t.setPosition(p);
    if (ObjectScript* script = connectedObject->getComponent<ObjectScript>()) {
      script->isPlaced = true;
      script->isAtHand = false;
    }
    engine::trace("object_dropped", [&] {
      return engine::TraceFields{{"object", connectedObject->name()}, {"pos", {p.x, p.y, p.z}}};
    });
  }
  hasObject = false;
  // Cleared only now, since the flags and the trace above still need the object.
  connectedObject = nullptr;
  SetAnimBool("objectAtHand", false);
}

}  // namespace player
