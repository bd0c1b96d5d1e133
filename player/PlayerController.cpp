#include "player/PlayerController.h"

// The behaviour arrives with the player work; these keep the type loadable meanwhile.
namespace player {

PlayerController* PlayerController::scr = nullptr;

void PlayerController::onWake() { scr = this; }
void PlayerController::onDestroyed() {
  if (scr == this) scr = nullptr;
}
void PlayerController::TakeObject(engine::SceneObject*) {}
void PlayerController::DropObject() {}
void PlayerController::TakeHit(glm::vec3, traffic::CarController*, float) {}

}  // namespace player
