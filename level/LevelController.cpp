#include "level/LevelController.h"

#include "StandardAssets/SA.h"

namespace level {

LevelController* LevelController::scr = nullptr;

void LevelController::onWake() { scr = this; }

void LevelController::onDestroyed() {
  if (scr == this) scr = nullptr;
}

void LevelController::CallEndGame() {
  if (endGame) return;
  endGame = true;
  // Stopping the character and moving the camera to its end view belong here as well, once the
  // scene has a character and a camera to stage.
  StandardAssets::SA::EndGame(true, 1, false, true);
}

}  // namespace level
