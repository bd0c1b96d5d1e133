#include "level/LevelController.h"

#include "StandardAssets/SA.h"
#include "effects/CameraController.h"
#include "engine/core/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "player/PlayerController.h"

namespace level {

LevelController* LevelController::scr = nullptr;

void LevelController::onWake() { scr = this; }

void LevelController::onDestroyed() {
  if (scr == this) scr = nullptr;
}

// The bar calls this on every frame it shows 100; the staging happens once. After a lost level the
// character and camera are still staged, and SA::EndGame ignores the late win.
void LevelController::CallEndGame() {
  if (endGame) return;
  endGame = true;
  if (player::PlayerController* p = player::PlayerController::scr) {
    p->DisableMove();
    if (p->playerCollider) p->playerCollider->setEnabled(false);
    // Without its collider nothing holds the body up: it stays where it stands instead of falling.
    if (auto* body = p->object().getComponent<engine::RigidBody>()) body->setKinematic(true);
    const auto look = static_cast<size_t>(p->playerType);
    if (look < p->meshes.size() && p->meshes[look])
      p->meshes[look]->transform().setRotation(engine::eulerRotation({0.0f, 180.0f, 0.0f}));  // faces the end view
    if (p->healthbar) p->healthbar->setActive(false);
    if (p->anim) p->anim->setBool("Win", true);
  }
  if (effects::CameraController* camera = effects::CameraController::scr) camera->ChangeCamera();
  engine::trace("end_game_staged");
  StandardAssets::SA::EndGame(true, 1, false, true);
}

}  // namespace level
