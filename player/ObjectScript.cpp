/*
 * Breaks an object into thrown pieces and makes it whole again. The first frame records the
 * object's world pose and each piece's local pose; BreakTheObject swaps the meshes, throws the
 * pieces and starts ActivateAgain, which undoes it all after the delay. brokenParts and
 * brokenPartsSpawnInfo are matched by index, so they must be filled together.
 */
#include "player/ObjectScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "traffic/BrokenPartScript.h"

namespace player {
namespace {
void show(engine::SceneObject* o, bool visible) {
  // The meshes and eyes are optional scene references; an unset one is skipped.
  if (o) o->setActive(visible);
}
}  // namespace

void ObjectScript::onFirstFrame() {
  spawnPos = transform().position();
  spawnRot = transform().rotation();
  brokenParts.clear();
  brokenPartsSpawnInfo.clear();
  if (!brokenMesh) {
    engine::log::warning("ObjectScript: " + object().name() + " has no brokenMesh; it breaks into nothing", &object());
    return;
  }
  for (engine::Transform* child : brokenMesh->transform().children()) {
    brokenParts.push_back(&child->object());
    brokenPartsSpawnInfo.push_back({child->localPosition(), child->localRotation()});
  }
  // The pieces' physics is built now, so that the first break in play allocates nothing.
  if (auto* physics = engine().service<engine::PhysicsWorld>()) physics->prepare(*brokenMesh);
}

void ObjectScript::BreakTheObject(const engine::SceneObject* car) {
  // A second hit during the wait must not throw the pieces again or start a second restore.
  if (isBroken) return;
  isBroken = true;
  isPlaced = false;
  show(fullMesh, false);
  show(brokenMesh, true);
  if (objTrigger) objTrigger->setEnabled(false);
  engine::trace("object_broken", [&] {
    return engine::TraceFields{{"object", object().name()}, {"car", car ? car->name() : ""}};
  });
  if (effects::ParticleManager::scr)
    effects::ParticleManager::scr->PlayParticle(particleType, transform().position() + engine::kUp);
  show(eyes, false);
  for (engine::SceneObject* piece : brokenParts) {
    // The last restore switched off each piece by itself, so showing brokenMesh alone would not
    // bring them back.
    piece->setActive(true);
    // Drawn in this order: up, then back, then right.
    const float r1 = engine::Random::range(8.0f, 10.0f);
    const float r2 = engine::Random::range(-7.0f, 7.0f);
    const float r3 = engine::Random::range(-7.0f, 7.0f);
    // The throw always goes upwards by 8 to 10, with up to 7 either way along the other two axes.
    // The pieces' spin below is half the same vector, so a faster piece also spins faster.
    randomForce = engine::kUp * r1 + engine::kBack * r2 + engine::kRight * r3;
    if (auto* rb = piece->getComponent<engine::RigidBody>()) {
      // Sets the velocity outright, so a piece's mass does not change how fast it leaves.
      rb->setVelocity(randomForce);
      rb->setAngularVelocity(0.5f * randomForce);
    }
    // Hosted here, not by the piece, so it runs whatever happens to the piece.
    if (auto* part = piece->getComponent<traffic::BrokenPartScript>()) startSequence(part->StartPopDown());
  }
  startSequence(ActivateAgain());
}

engine::Sequence ObjectScript::ActivateAgain() {
  co_await engine::seconds(5);
  isBroken = false;
  isPlaced = false;
  // The pose is the one from the first frame, so an object that was carried off and placed
  // elsewhere returns to where the level put it.
  transform().setPositionAndRotation(spawnPos, spawnRot);
  show(fullMesh, true);
  show(brokenMesh, false);
  if (objTrigger) objTrigger->setEnabled(true);
  show(eyes, true);
  // Physics has scattered the pieces by now. Their recorded poses are relative to brokenMesh, so
  // they fit together wherever the object stands, ready for the next break.
  for (size_t i = 0; i < brokenParts.size(); ++i) {
    brokenParts[i]->setActive(false);
    brokenParts[i]->transform().setLocalPosition(brokenPartsSpawnInfo[i].spawnPos);
    brokenParts[i]->transform().setLocalRotation(brokenPartsSpawnInfo[i].spawnRot);
  }
  engine::trace("object_restored", [&] { return engine::TraceFields{{"object", object().name()}}; });
}

}  // namespace player
