// Hits by cars: health, the knock-back arc, the health bar and death.
#include <cstdio>

#include "StandardAssets/GameSounds.h"
#include "StandardAssets/SA.h"
#include "effects/ParticleManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/PlayerController.h"
#include "traffic/CarController.h"
#include "traffic/CurveManager.h"

namespace player {

void PlayerController::TakeHit(glm::vec3 pos, traffic::CarController* car, float value) {
  if (car == lastCar) return;  // one car hurts once per knock-back
  lastCar = car;
  currentHealth += value;
  UpdateCanvas();
  engine::trace("player_hit", [&] {
    return engine::TraceFields{{"car", car ? car->object().name() : ""}, {"health", currentHealth}};
  });

  SetAnimFloat("Speed", 0);
  if (effects::ParticleManager::scr)
    effects::ParticleManager::scr->PlayParticle(effects::ParticleManager::ParticleType::carHitPlayer,
                                                transform().position() + engine::kUp);
  StandardAssets::GameSounds::Play(StandardAssets::GameSounds::Cue::whoosh);
  canMove = false;
  hitTimer = 0;
  if (rb) rb->setKinematic(true);  // from now on moved by setting its position
  if (hasObject) DropObject();

  // Thrown to twice its distance from the hit point, mirrored through itself, 5 m further from the
  // line x = 0 and at height 0.5; the arc rises 4 m over half the distance.
  const glm::vec3 P = transform().position();
  startPos = P;
  const float a = P.x + 2 * (P.x - pos.x);
  endPos = glm::vec3(a < 0 ? a - 5 : a + 5, 0.5f, P.z + 2 * (P.z - pos.z));
  midPos = P + 0.5f * (P - pos) + glm::vec3(0, 4, 0);
  isHitted = true;
}

void PlayerController::KnockBack(float dt) {
  hitTimer += dt;
  transform().setPosition(traffic::CurveManager::Curve(startPos, midPos, endPos, 2 * hitTimer));  // 0.5 s
  if (hitTimer > 0.5f) {
    lastCar = nullptr;
    hitTimer = 0;
    isHitted = false;
    canMove = true;
    if (rb) rb->setKinematic(false);
  }
}

void PlayerController::DeathCheck() {
  if (currentHealth > 0) return;
  DisableMove();
  SetAnimFloat("Speed", 0);
  SetAnimBool("Death", true);
  if (!deathTraced_) {
    deathTraced_ = true;
    engine::trace("player_died");
  }
  StandardAssets::SA::EndGame(false, 1.0f, false, true);  // acts once: the first call ends the level
}

void PlayerController::EaseHealthBar(float dt) {
  if (!HealthBarFill || totalHealth == 0) return;
  const float target = currentHealth / totalHealth;
  const float fill = HealthBarFill->fillAmount();
  if (fill != target) HealthBarFill->setFillAmount(fill + (target - fill) * engine::easeFactor(5, dt));
}

void PlayerController::UpdateHp(float value) {
  currentHealth += value;
  UpdateCanvas();
}

void PlayerController::UpdateCanvas() {
  if (!HealthBarText) return;
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(currentHealth));  // 75, 62.5
  HealthBarText->setText(text);
}

}  // namespace player
