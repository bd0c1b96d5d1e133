/*
 * Looks up the entry for a kind, then moves each of its systems to the requested spot and plays
 * it. Both public overloads end in play, where a null rotation pointer means the systems keep the
 * rotation they have. scr holds the manager that woke last until that one is destroyed.
 */
#include "effects/ParticleManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"

namespace effects {

ParticleManager* ParticleManager::scr = nullptr;

void ParticleManager::onWake() { scr = this; }

void ParticleManager::onDestroyed() {
  // Another manager may have woken and taken over scr; clearing it then would lose that one.
  if (scr == this) scr = nullptr;
}

ParticleManager::ParticleClass* ParticleManager::GetParticleClass(ParticleType type) {
  // The first entry for a kind wins; later duplicates are not reached.
  for (ParticleClass& c : particleClasses)
    if (c.particleType == type) return &c;
  return nullptr;
}

void ParticleManager::PlayParticle(ParticleType particleType, glm::vec3 worldPosition) {
  play(particleType, worldPosition, nullptr);
}

void ParticleManager::PlayParticle(ParticleType particleType, glm::vec3 worldPosition, glm::quat worldRotation) {
  play(particleType, worldPosition, &worldRotation);
}

void ParticleManager::play(ParticleType type, glm::vec3 worldPosition, const glm::quat* worldRotation) {
  // A negative value wraps to a huge index, so one upper bound check covers both ends.
  auto index = static_cast<std::size_t>(type);
  const char* name = index < kParticleTypeCount ? enumNames(type)[index] : "?";
  ParticleClass* entry = GetParticleClass(type);
  if (!entry) {
    // A kind with no entry plays nothing; say so once, so a missing effect is found.
    if (index < kParticleTypeCount && !warned_[index]) {
      warned_[index] = true;
      engine::log::warning(std::string("ParticleManager: no effect for ") + name, &object());
    }
    return;
  }
  engine::trace("particle", [&] { return engine::TraceFields{{"type", name}}; });
  for (engine::ParticleSystem* system : entry->particleSystems) {
    if (!system) continue;
    engine::Transform& t = system->transform();
    t.setPosition(worldPosition);
    if (worldRotation) t.setRotation(*worldRotation);
    system->play(true);
  }
}

}  // namespace effects
